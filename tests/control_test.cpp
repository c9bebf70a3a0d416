// The position control of a placed switch: TypeCompoVisual with the whole record on the
// stack, and the fields of the host's ControlDescriptor it writes for each control type.
#include "tests/control_test.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"

using namespace hostsim;
using control_test::Descriptor;
using control_test::recordOf;

namespace {

// Half-open: `to` itself is left out, so range(24, 35) holds offsets 24 to 34 and range(8, 20) is
// a double followed by a four-byte colour. Equal bounds give an empty set.
std::set<std::size_t> range(std::size_t from, std::size_t to) {
    std::set<std::size_t> offsets;
    for (std::size_t i = from; i < to; ++i) offsets.insert(i);
    return offsets;
}

// The result compares directly with Descriptor::written(). An offset named by two parts counts
// once, and the order of the parts does not matter.
std::set<std::size_t> joined(std::initializer_list<std::set<std::size_t>> parts) {
    std::set<std::size_t> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
}

std::uint32_t colourOf(const Descriptor& d) { return read<std::uint32_t>(d.block.data(), 16); }

}  // namespace

// The rotary kinds fill the whole descriptor. The test checks the values field by field first,
// then the set of bytes touched, so a write into a gap such as 20 to 23 fails even when every
// field is right.
TEST(Control, RotarySwitchesGetTypeThreeWithTheirPositions) {
    struct Case {
        std::uint16_t kind;
        double positions;
        std::uint16_t language;
        std::u16string label;
    };
    const std::vector<Case> cases = {
        {.kind = 4, .positions = 12.0, .language = 9, .label = u"Position"},
        {.kind = 5, .positions = 6.0, .language = 9, .label = u"Position"},
        {.kind = 6, .positions = 4.0, .language = 16, .label = u"Posizione"},
        {.kind = 7, .positions = 3.0, .language = 10, .label = u"Posici\u00f3n"},
    };
    for (const Case& c : cases) {
        // The label follows the language given here, so this call must come before
        // TypeCompoVisual. The setting stays in the shared plug-in after the test, which is why
        // language 9 is put back at the end.
        plugin().api().PElectro(0, 0, c.language, 0, 0);
        const Descriptor d;
        // The position text is deliberately no integer: a rotary kind must return 3 without
        // converting it. 0xBAD fills the slot the call ignores.
        EXPECT_EQ(plugin().api().TypeCompoVisual(recordOf(c.kind, u"not a number"), d.block.address(), 0xBAD), 3);
        EXPECT_EQ(d.real(0), 1.0) << c.kind;
        EXPECT_EQ(d.real(8), c.positions) << c.kind;
        EXPECT_EQ(colourOf(d), 0x00FFFFFFu) << c.kind;
        EXPECT_EQ(d.real(24), 1.0) << c.kind;
        EXPECT_EQ(read<std::uint16_t>(d.block.data(), 32), 3) << c.kind;
        EXPECT_EQ(read<std::uint8_t>(d.block.data(), 34), 0) << c.kind;
        EXPECT_EQ(read<std::uint8_t>(d.block.data(), 98), 0) << c.kind;
        EXPECT_EQ(d.label(), c.label) << c.kind;
        // The label's NUL ends what is written there; byte 35 is the host's.
        const std::size_t labelEnd = descriptor::kLabel + 2 * (c.label.size() + 1);
        // For "Position" the label takes eight letters and a NUL, 2 * 9 = 18 bytes. Bytes 20 to 23
        // and 35 must still hold the marker.
        EXPECT_EQ(d.written(), joined({range(0, 20), range(24, 35), range(36, labelEnd), {98}})) << c.kind;
    }
    plugin().api().PElectro(0, 0, 9, 0, 0);
}

TEST(Control, ChangeoverSwitchesGetTypeOneWithTheirPosition) {
    struct Case {
        std::uint16_t kind;
        std::u16string position;
        double value;
    };
    const std::vector<Case> cases = {
        {.kind = 1, .position = u"1", .value = 1.0},
        {.kind = 0, .position = u"0", .value = 0.0},
        {.kind = 2, .position = u"  +1", .value = 1.0},
        {.kind = 0, .position = u" -7", .value = -7.0},
        {.kind = 1, .position = u"2147483647", .value = 2147483647.0},
        {.kind = 2, .position = u"-2147483648", .value = -2147483648.0},
        {.kind = 0, .position = u"0000000000000042", .value = 42.0},  // sixteen units, no NUL
    };
    // Leading spaces and a sign are accepted, and both ends of the signed 32-bit range must arrive
    // exactly as doubles.
    for (const Case& c : cases) {
        RecordByValue record = recordOf(c.kind, c.position);
        record::setParamText(record.bytes, 1, u"9");  // read past the 16 units, it would be 429
        const Descriptor d;
        EXPECT_EQ(plugin().api().TypeCompoVisual(record, d.block.address(), 0), 1) << utf8(c.position);
        EXPECT_EQ(d.real(8), c.value) << utf8(c.position);
        EXPECT_EQ(colourOf(d), 0x00FFFFFFu);
        // None of these doubles has a byte 0xEE, so all of 8-19 shows as written.
        EXPECT_EQ(d.written(), range(8, 20)) << utf8(c.position);
    }
}

// The texts cover empty input, a lone sign, fractions, hexadecimal, a trailing space, and the
// integers one past either end of the 32-bit range.
TEST(Control, APositionThatIsNoIntegerRaisesAfterTheColour) {
    const std::vector<std::u16string> texts = {
        u"",
        u" ",
        u"+",
        u"1.5",
        u"1,0",
        u"abc",
        u"1 ",
        u"0x1",
        u"1e3",
        u"--1",
        u"2147483648",
        u"-2147483649",
        u"9999999999999999",
    };
    for (const std::u16string& text : texts) {
        const Descriptor d;
        const RecordByValue record = recordOf(0, text);
        EXPECT_EQ(catchRaised([&] { plugin().api().TypeCompoVisual(record, d.block.address(), 0); }), kConversionError)
            << utf8(text);
        // Only the colour at 16 to 19 is there: it is written before the conversion, and the
        // double at 8 after it. Swapping those steps in the plug-in would fail here.
        EXPECT_EQ(d.written(), range(16, 20)) << utf8(text);
        EXPECT_EQ(colourOf(d), 0x00FFFFFFu);
    }
    // A raise that left the plug-in's lock taken would hold up later calls, so it is checked once
    // all the texts have raised.
    EXPECT_TRUE(lockIsFree());
}

TEST(Control, KindsWithoutAControlLeaveTheDescriptorAsItWas) {
    // The DIL switches, and numbers that name no kind.
    const std::vector<std::uint16_t> dil = kindsOf(Family::Dil);
    std::vector<std::uint32_t> kinds(dil.begin(), dil.end());
    kinds.insert(kinds.end(), {kindCount(), kindCount() + 4, 0xFFFF});
    for (const std::uint32_t number : kinds) {
        const auto kind = static_cast<std::uint16_t>(number);
        const Descriptor d;
        // The result 0 goes with an untouched descriptor: not even the colour, which the
        // changeover kinds get before their text is converted, may appear.
        EXPECT_EQ(plugin().api().TypeCompoVisual(recordOf(kind, u"x"), d.block.address(), 0), 0) << kind;
        EXPECT_TRUE(d.written().empty()) << kind;
    }
}
