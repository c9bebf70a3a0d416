// The label of the rotary position control as it is copied into the host's descriptor:
// no language's label comes near the 30-unit limit, so the cut is tried here directly.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "control/control.h"

namespace {

constexpr std::size_t kDescriptorSize = 99;
constexpr std::size_t kLabel = 36;
constexpr unsigned char kUntouched = 0xEE;

using Descriptor = std::array<unsigned char, kDescriptorSize>;

char16_t unitAt(const Descriptor& d, std::size_t offset) {
    char16_t unit = 0;
    std::memcpy(&unit, d.data() + offset, sizeof(unit));
    return unit;
}

std::u16string labelOf(const Descriptor& d) {
    std::u16string label;
    for (std::size_t offset = kLabel; offset < kLabel + 62 && unitAt(d, offset) != u'\0'; offset += 2) {
        label += unitAt(d, offset);
    }
    return label;
}

}  // namespace

TEST(ControlLabel, CutAtThirtyUnitsWithTheNulAtOffset96) {
    struct Case {
        std::u16string label;
        std::u16string shown;
        std::size_t nulOffset;
    };
    const std::u16string thirty = u"abcdefghijklmnopqrstuvwxyz\u00e9\u00e8\u00ea\u00eb";
    ASSERT_EQ(thirty.size(), 30u);
    const std::vector<Case> cases = {
        {.label = u"Position", .shown = u"Position", .nulOffset = kLabel + 16},
        {.label = u"", .shown = u"", .nulOffset = kLabel},
        {.label = thirty.substr(0, 29), .shown = thirty.substr(0, 29), .nulOffset = 94},
        {.label = thirty, .shown = thirty, .nulOffset = 96},
        {.label = thirty + u"X", .shown = thirty, .nulOffset = 96},
        {.label = thirty + thirty + thirty, .shown = thirty, .nulOffset = 96},
    };
    for (const Case& c : cases) {
        Descriptor descriptor;
        descriptor.fill(kUntouched);
        kovask::writeControlLabel(descriptor.data(), c.label);
        EXPECT_EQ(labelOf(descriptor), c.shown) << c.label.size();
        EXPECT_EQ(unitAt(descriptor, c.nulOffset), u'\0') << c.label.size();
        // Nothing before the label, nothing after its NUL: offset 98 and the rest of the
        // label field belong to other steps.
        for (std::size_t i = 0; i < kLabel; ++i) ASSERT_EQ(descriptor[i], kUntouched) << i;
        for (std::size_t i = c.nulOffset + 2; i < kDescriptorSize; ++i) {
            ASSERT_EQ(descriptor[i], kUntouched) << "byte " << i << " for a label of " << c.label.size();
        }
    }
}
