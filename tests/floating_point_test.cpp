// Floating point the way a host may have it. A Pascal host runs with invalid-operation,
// zero-divide and overflow trapping, so the plug-in must raise none of its own: values it
// only passes on are copied as bits (loading a signalling NaN would trap), a NaN is told
// by its bits, and texts out of range are checked, not computed. Each call must also
// leave the caller's floating-point setting as it was (the call helper checks that).
#include <gtest/gtest.h>

#include "hostsim/bed_thread.h"
#include "hostsim/expansion_host.h"
#include "hostsim/fixture.h"
#include "hostsim/host_floating_point.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"

using namespace hostsim;

namespace {

// Bit patterns, never held in a double here: the test must not trap on them itself.
constexpr std::uint64_t kSignalling = 0x7FF0000000000001ULL;
constexpr std::uint64_t kSignallingPayload = 0x7FF4000000ABCDEFULL;
constexpr std::uint64_t kNegativeSignalling = 0xFFF0000000000002ULL;
constexpr std::uint64_t kQuietPayload = 0x7FF8000000001234ULL;
constexpr std::uint64_t kInfinity = 0x7FF0000000000000ULL;
constexpr std::uint64_t kMinusInfinity = 0xFFF0000000000000ULL;
constexpr std::uint64_t kMinusZero = 0x8000000000000000ULL;
constexpr std::uint64_t kSmallestSubnormal = 0x0000000000000001ULL;
constexpr std::uint64_t kQuietBit = 0x0008000000000000ULL;

constexpr std::uint64_t bitsOfKind(int kind) {
    constexpr std::uint64_t kWholeNumbers[8] = {0x0000000000000000ULL, 0x3FF0000000000000ULL, 0x4000000000000000ULL,
                                                0x4008000000000000ULL, 0x4010000000000000ULL, 0x4014000000000000ULL,
                                                0x4018000000000000ULL, 0x401C000000000000ULL};
    return kWholeNumbers[kind];
}

std::uint64_t valueBits(const HostArray& elements, std::size_t slot, std::size_t value) {
    return read<std::uint64_t>(elements.entry(slot), element::kValues + value * 8);
}

// InitParCompo of component 0 on a vector the host gives, from slot 0 with the counter at 0.
struct GivenExpansion : ExpansionHost {
    explicit GivenExpansion(const std::vector<std::uint64_t>& entries)
        : ExpansionHost(0), vector(8, static_cast<std::uint32_t>(entries.size())) {
        for (std::size_t i = 0; i < entries.size(); ++i) write<std::uint64_t>(vector.entry(i), 0, entries[i]);
        result = expand(vector.pointer(), true);
    }
    HostArray vector;
    std::uint8_t result = 0;
};

std::uint16_t controlWord() {
#if defined(__i386__) || defined(__x86_64__)
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    return control;
#else
    return 0;
#endif
}

class FloatingPoint : public AttachedPlugin {};

}  // namespace

TEST(HostFloatingPoint, ThePascalSettingIsOnEveryThreadThatCallsThePlugIn) {
    if (!pascalFloatingPoint()) GTEST_SKIP() << "the suite runs with the usual setting";
    EXPECT_EQ(controlWord(), kPascalControlWord);
    std::uint16_t onAnotherThread = 0;
    BedThread other("caller");  // a thread started now takes the host's setting
    other.hand([&] { onAnotherThread = controlWord(); });
    ASSERT_TRUE(other.returned(kGetInTime));
    EXPECT_EQ(onAnotherThread, kPascalControlWord);
    HostWindow window;  // its pump thread answers reports
    std::uint16_t onTheWindowsThread = 0;
    window.setHandler([&](const WindowMessage& m) {
        if (m.message == 1028) onTheWindowsThread = controlWord();
    });
    const LibraryTable zeroHandle({{u"x.dll", 0}});
    plugin().api().PElectro(0, window.handle(), 9, 0, 0);
    plugin().api().PElectro(0, window.handle(), 9, zeroHandle.reference(), 0);
    detachWindow();
    EXPECT_EQ(onTheWindowsThread, kPascalControlWord);
}

TEST_F(FloatingPoint, ANotANumberKindIsToldByItsBitsAndExpandsNothing) {
    for (const std::uint64_t kind : {kSignalling, kNegativeSignalling, kQuietPayload}) {
        std::vector<std::uint64_t> entries(21, kSignalling);
        entries[0] = kind;
        const GivenExpansion call(entries);
        EXPECT_EQ(call.result, 1);
        EXPECT_EQ(read<std::uint16_t>(call.counter.data(), 0), 1);
        EXPECT_EQ(read<std::uint32_t>(call.elements.entry(0), element::kTag), 0u) << "no element is written";
    }
}

TEST_F(FloatingPoint, ValuesStoredAsTheyComeKeepTheirBits) {
    const std::vector<std::uint64_t> specials = {kSignalling,   kSignallingPayload, kNegativeSignalling,
                                                 kQuietPayload, kInfinity,          kMinusInfinity,
                                                 kMinusZero,    kSmallestSubnormal, 0x7FEFFFFFFFFFFFFFULL};
    // The DIL switch stores entry k as contact k's state, and entries 9 and 10 on every contact.
    std::vector<std::uint64_t> dil = {bitsOfKind(3)};
    dil.insert(dil.end(), specials.begin(), specials.begin() + 8);
    dil.push_back(kSignallingPayload);
    dil.push_back(kNegativeSignalling);
    const GivenExpansion dilCall(dil);
    ASSERT_EQ(dilCall.result, 1);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(valueBits(dilCall.elements, k, 0), specials[k]) << "contact " << k + 1;
        EXPECT_EQ(valueBits(dilCall.elements, k, 2), kSignallingPayload) << "contact " << k + 1;
        EXPECT_EQ(valueBits(dilCall.elements, k, 3), kNegativeSignalling) << "contact " << k + 1;
    }
    // A rotary switch carries entries 1-3 on all twelve contacts.
    for (const std::uint64_t value : specials) {
        const GivenExpansion rotary({bitsOfKind(4), value, value, value});
        ASSERT_EQ(rotary.result, 1);
        for (std::size_t e = 0; e < 12; ++e) {
            for (const std::size_t v : {0, 2, 3}) EXPECT_EQ(valueBits(rotary.elements, e, v), value) << e << "/" << v;
        }
    }
}

TEST_F(FloatingPoint, OneMinusAPositionThatIsNoNumberIsItsQuietFormWithoutATrap) {
    // Contact B of a changeover pole holds 1 - Position: the quiet form of a NaN, as the
    // arithmetic gives where it does not trap.
    for (const std::uint64_t position : {kSignalling, kSignallingPayload, kNegativeSignalling, kQuietPayload}) {
        const GivenExpansion call({bitsOfKind(0), position, kSignalling, kSignallingPayload, kMinusInfinity});
        ASSERT_EQ(call.result, 1);
        for (std::size_t pole = 0; pole < 2; ++pole) {
            EXPECT_EQ(valueBits(call.elements, 2 * pole, 0), position);
            EXPECT_EQ(valueBits(call.elements, 2 * pole + 1, 0), position | kQuietBit);
            for (std::size_t contact = 2 * pole; contact < 2 * pole + 2; ++contact) {
                EXPECT_EQ(valueBits(call.elements, contact, 1), kSignalling);
                EXPECT_EQ(valueBits(call.elements, contact, 2), kSignallingPayload);
                EXPECT_EQ(valueBits(call.elements, contact, 3), kMinusInfinity);
            }
        }
    }
    // At the ends of the double range 1 - x rounds, it does not overflow.
    const GivenExpansion largest({bitsOfKind(0), 0xFFEFFFFFFFFFFFFFULL, 0, 0, 0});
    EXPECT_EQ(valueBits(largest.elements, 1, 0), 0x7FEFFFFFFFFFFFFFULL);
}

TEST_F(FloatingPoint, OneMinusAnInfinitePositionIsTheOtherInfinity) {
    for (const auto& [position, contactB] :
         {std::pair{kInfinity, kMinusInfinity}, std::pair{kMinusInfinity, kInfinity}}) {
        const GivenExpansion call({bitsOfKind(0), position, 0, 0, 0});
        ASSERT_EQ(call.result, 1);
        EXPECT_EQ(valueBits(call.elements, 1, 0), contactB);
        EXPECT_EQ(valueBits(call.elements, 3, 0), contactB);
    }
}

TEST_F(FloatingPoint, TextsOutOfTheDoubleRangeAreCheckedNotComputed) {
    // The Until value of a changeover switch and electrical values at and past the ends of
    // the double range; none may trap, and none out of range passes.
    struct Case {
        std::u16string given;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {.given = u"0;1e999;1e999 V;-1e999 A;", .expected = u"0;5;0;0;"},
        {.given = u"1;1.7976931348623157e308;0;0;", .expected = u"1;1.7976931348623157e308;0;0;"},
        {.given = u"1;nan;inf;-inf;", .expected = u"1;5;0;0;"},
    };
    for (const Case& c : cases) {
        TextBuffer values(64, c.given);
        api().CtlValCompo(values.address(), 64, 0, 9, 0, 0, 0);
        EXPECT_EQ(values.text(), c.expected) << utf8(c.given);
    }
    // The same texts read into the vector: no number gives 0.0.
    const ExpansionHost rotary(4, u"2;1e999 V;-1e999;");
    ASSERT_EQ(rotary.expand(), 1);
    EXPECT_EQ(valueBits(rotary.elements, 0, 0), bitsOfKind(2));
    EXPECT_EQ(valueBits(rotary.elements, 0, 2), 0u);
    EXPECT_EQ(valueBits(rotary.elements, 0, 3), 0u);
}
