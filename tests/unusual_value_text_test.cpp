// A value-text library that hands back what no well-behaved one does (pelmorad_unusual).
// StrVumToFloat's 80-bit result may be a NaN of either kind, an encoding the x87 rejects
// as an operand (pseudo-NaN, pseudo-infinity, unnormal), a pseudo-denormal, or a value at
// the ends of the double range: none of them may trap under the control words of a Pascal
// host, neither in the check of typed values nor in the expansion, and what is no number
// there takes the fallback, or 0.0 in the vector. StrToStrVum may leave no NUL in the
// whole work area: nothing is read or written past it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "hostsim/expansion_host.h"
#include "hostsim/fixture.h"
#include "hostsim/host_floating_point.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"
#include "pelmorad_unusual.h"

using namespace hostsim;

namespace {

constexpr std::uint64_t kNoNumber = 0;  // +0.0
constexpr std::uint64_t kMinusZero = 0x8000000000000000ULL;
constexpr std::uint64_t kInfinity = 0x7FF0000000000000ULL;
constexpr std::uint64_t kMinusInfinity = 0xFFF0000000000000ULL;
constexpr std::uint64_t kLargest = 0x7FEFFFFFFFFFFFFFULL;
constexpr std::uint64_t kMinusLargest = 0xFFEFFFFFFFFFFFFFULL;

// A voltage that reads as `value`: whether CtlValCompo keeps it, and the vector's entry.
struct Case {
    pelmorad::UnusualValue value;
    bool kept;
    std::uint64_t entry;
};

constexpr Case kCases[] = {
    {.value = pelmorad::kSignallingNaN, .kept = false, .entry = kNoNumber},
    {.value = pelmorad::kNegativeSignallingNaN, .kept = false, .entry = kNoNumber},
    {.value = pelmorad::kQuietNaN, .kept = false, .entry = kNoNumber},
    {.value = pelmorad::kPseudoNaN, .kept = false, .entry = kNoNumber},
    {.value = pelmorad::kPseudoInfinity, .kept = false, .entry = kNoNumber},
    {.value = pelmorad::kNegativePseudoInfinity, .kept = false, .entry = kNoNumber},
    {.value = pelmorad::kUnnormal, .kept = false, .entry = kNoNumber},
    {.value = pelmorad::kPseudoZero, .kept = false, .entry = kNoNumber},
    // 2^-16382 is a number: the positive one passes, the negative one is below zero, and
    // both round to a zero of their sign.
    {.value = pelmorad::kPseudoDenormal, .kept = true, .entry = 0},
    {.value = pelmorad::kNegativePseudoDenormal, .kept = false, .entry = kMinusZero},
    {.value = pelmorad::kInfinity, .kept = true, .entry = kInfinity},
    {.value = pelmorad::kMinusInfinity, .kept = false, .entry = kMinusInfinity},
    {.value = pelmorad::kBelowTheEdge, .kept = true, .entry = kLargest},
    {.value = pelmorad::kNegativeBelowTheEdge, .kept = false, .entry = kMinusLargest},
    {.value = pelmorad::kTheEdge, .kept = true, .entry = kInfinity},
    {.value = pelmorad::kTheNegativeEdge, .kept = false, .entry = kMinusInfinity},
    {.value = pelmorad::kBeyondTheDoubleRange, .kept = true, .entry = kInfinity},
};

std::string described(const Case& c, std::uint16_t control) {
    char word[8];
    std::snprintf(word, sizeof word, "%04X", control);
    return "\"" + utf8(c.value.text) + "\" under control word 0x" + word;
}

class UnusualValueText : public AttachedPlugin {
protected:
    void SetUp() override {
        AttachedPlugin::SetUp();
        attach(u"pelmorad.dll", plugin().loadValueLibrary("pelmorad_unusual"), 9);
    }

    // Runs `call` under `control`; what it raised (0xC0000090 for a trap), if anything.
    static std::optional<std::uint32_t> raisedUnder(std::uint16_t control, const std::function<void()>& call) {
        const HostControlWord fpu(control);
        return catchRaised(call);
    }
};

}  // namespace

TEST_F(UnusualValueText, TheCheckOfAVoltageTakesWhatIsNoNumberOrNegativeAsZeroWithoutATrap) {
    for (const std::uint16_t control : kPascalControlWords) {
        for (const Case& c : kCases) {
            const std::u16string text(c.value.text);
            const TextBuffer buffer(64, u"1;" + text + u";0;");
            EXPECT_EQ(raisedUnder(control, [&] { api().CtlValCompo(buffer.address(), 64, 4, 9, 0, 0, 0); }),
                      std::nullopt)
                << described(c, control);
            EXPECT_EQ(utf8(buffer.text()), utf8(u"1;" + (c.kept ? text : u"0") + u";0;")) << described(c, control);
        }
    }
}

TEST_F(UnusualValueText, TheVectorHoldsZeroForWhatIsNoNumberAndTheRoundedValueOtherwise) {
    for (const std::uint16_t control : kPascalControlWords) {
        for (const Case& c : kCases) {
            const ExpansionHost rotary(4, u"1;" + std::u16string(c.value.text) + u";0;");
            std::uint8_t result = 0;
            EXPECT_EQ(raisedUnder(control, [&] { result = rotary.expand(); }), std::nullopt) << described(c, control);
            EXPECT_EQ(result, 1) << described(c, control);
            const std::uint64_t maxVoltage = read<std::uint64_t>(rotary.elements.entry(0), element::kValues + 2 * 8);
            EXPECT_EQ(maxVoltage, c.entry) << described(c, control);
        }
    }
}

TEST_F(UnusualValueText, ANormalFormWithNoNulInTheWholeWorkAreaStaysInsideIt) {
    // All 5000 units are the value; StrVumToFloat reads them cut to 4999 and a NUL. The
    // current comes last, so that its reading is the library's last.
    const std::u16string expected = u"1;0;" + std::u16string(5000, u'0') + u";";
    const TextBuffer buffer(expected.size() + 1, u"1;0;fill;");
    api().CtlValCompo(buffer.address(), buffer.capacity(), 4, 9, 0, 0, 0);
    EXPECT_EQ(value_text_calls::unusualLastTextLength(), 4999u);
    EXPECT_EQ(buffer.text().size(), expected.size());
    EXPECT_TRUE(buffer.text() == expected);
}
