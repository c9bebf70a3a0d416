// The component kinds: one row per ComponentKind with everything that differs between the
// switches (item text, symbol size, connection points, parameters, family, control).
#include "kinds/kinds.h"

#include <array>

namespace kovask {
namespace {

// Localised text numbers used by the rows below.
constexpr std::uint16_t kNoUnit = 21;
constexpr std::uint16_t kVolts = 36;
constexpr std::uint16_t kMaxVoltage = 41;
constexpr std::uint16_t kUntil = 43;
constexpr std::uint16_t kSeconds = 44;
constexpr std::uint16_t kAmperes = 49;
constexpr std::uint16_t kPosition = 79;
constexpr std::uint16_t kMaxCurrent = 80;
constexpr std::uint16_t kOpen1 = 5;

constexpr ParameterRow kMaxVoltageRow{.labelText = kMaxVoltage,
                                      .typeAndDefault = u"ft0;",
                                      .unitText = kVolts,
                                      .rule = ValueRule::ElectricalValue,
                                      .fallback = u"0"};
constexpr ParameterRow kMaxCurrentRow{.labelText = kMaxCurrent,
                                      .typeAndDefault = u"ft0;",
                                      .unitText = kAmperes,
                                      .rule = ValueRule::ElectricalValue,
                                      .fallback = u"0"};

// Changeover switches: Position 0 or 1, the Until time, and the two limits.
constexpr std::array<ParameterRow, 4> kChangeoverParameters = {{
    {.labelText = kPosition,
     .typeAndDefault = u"ft0;",
     .unitText = kNoUnit,
     .rule = ValueRule::ZeroOrOne,
     .fallback = u"0"},
    {.labelText = kUntil,
     .typeAndDefault = u"ft5;",
     .unitText = kSeconds,
     .rule = ValueRule::NonNegativeTime,
     .fallback = u"5"},
    kMaxVoltageRow,
    kMaxCurrentRow,
}};

// The DIL switch: "Open 1" to "Open 8", then the two limits.
constexpr ParameterRow dilContact(std::uint16_t k) {
    return {.labelText = static_cast<std::uint16_t>(kOpen1 + k),
            .typeAndDefault = u"btfalse;",
            .unitText = kNoUnit,
            .rule = ValueRule::TrueOrFalse,
            .fallback = u"false"};
}
constexpr std::array<ParameterRow, 10> kDilParameters = {{
    dilContact(0),
    dilContact(1),
    dilContact(2),
    dilContact(3),
    dilContact(4),
    dilContact(5),
    dilContact(6),
    dilContact(7),
    kMaxVoltageRow,
    kMaxCurrentRow,
}};

// Rotary switches: the selected position, then the two limits.
constexpr std::array<ParameterRow, 3> kRotaryParameters = {{
    {.labelText = kPosition,
     .typeAndDefault = u"it1;",
     .unitText = kNoUnit,
     .rule = ValueRule::Position,
     .fallback = u"1"},
    kMaxVoltageRow,
    kMaxCurrentRow,
}};

// Changeover points: left column top three (0-2), right column top three (3-5), left
// column lower three (6-8), right column lower three (9-11). Kind 1 uses the first nine.
constexpr std::array<ConnectionPointXY, 6> kDoublePolePoints = {{
    {0, 2},
    {0, 8},
    {0, 14},
    {15, 2},
    {15, 8},
    {15, 14},
}};
constexpr std::array<ConnectionPointXY, 12> kStackedPolePoints = {{
    {0, 2},
    {0, 10},
    {0, 18},
    {15, 2},
    {15, 10},
    {15, 18},
    {0, 26},
    {0, 34},
    {0, 42},
    {15, 26},
    {15, 34},
    {15, 42},
}};

// DIL: left column 0-7 top to bottom, right column 8-15 at the same heights.
constexpr std::array<ConnectionPointXY, 16> kDilPoints = {{
    {0, 2},
    {0, 10},
    {0, 18},
    {0, 26},
    {0, 34},
    {0, 42},
    {0, 50},
    {0, 58},
    {23, 2},
    {23, 10},
    {23, 18},
    {23, 26},
    {23, 34},
    {23, 42},
    {23, 50},
    {23, 58},
}};

// Rotary: the ring of twelve position points (down the left edge, along the bottom, up
// the right edge), then one common point per circuit on the top edge.
constexpr std::array<ConnectionPointXY, 16> kRotaryPoints = {{
    {0, 4},
    {0, 11},
    {0, 18},
    {0, 25},
    {4, 31},
    {11, 31},
    {18, 31},
    {25, 31},
    {31, 25},
    {31, 18},
    {31, 11},
    {31, 4},
    {4, 0},
    {11, 0},
    {18, 0},
    {25, 0},
}};

constexpr std::span<const ConnectionPointXY> firstPoints(std::span<const ConnectionPointXY> all, std::size_t count) {
    return all.first(count);
}

// One row per ComponentKind, in kind order; the palette, the listing and the expansion's
// dispatch take the number of kinds from here.
constexpr auto kKinds = std::to_array<ComponentKindRow>({
    // kind 0: double-pole changeover switch
    {.itemText = 1,
     .width = 16,
     .height = 16,
     .points = kDoublePolePoints,
     .parameters = kChangeoverParameters,
     .family = ExpansionFamily::Changeover,
     .poles = 2,
     .controlType = 1},
    // kind 1: triple-pole changeover switch
    {.itemText = 2,
     .width = 16,
     .height = 46,
     .points = firstPoints(kStackedPolePoints, 9),
     .parameters = kChangeoverParameters,
     .family = ExpansionFamily::Changeover,
     .poles = 3,
     .controlType = 1},
    // kind 2: quadruple-pole changeover switch
    {.itemText = 3,
     .width = 16,
     .height = 46,
     .points = kStackedPolePoints,
     .parameters = kChangeoverParameters,
     .family = ExpansionFamily::Changeover,
     .poles = 4,
     .controlType = 1},
    // kind 3: eight-way DIL switch, no position control
    {.itemText = 4,
     .width = 24,
     .height = 62,
     .points = kDilPoints,
     .parameters = kDilParameters,
     .family = ExpansionFamily::Dil,
     .contacts = 8},
    // kind 4: rotary switch, 1 circuit x 12 positions
    {.itemText = 13,
     .width = 32,
     .height = 32,
     .points = firstPoints(kRotaryPoints, 13),
     .parameters = kRotaryParameters,
     .family = ExpansionFamily::Rotary,
     .circuits = 1,
     .positions = 12,
     .firstCommonPoint = 12,
     .controlType = 3},
    // kind 5: rotary switch, 2 circuits x 6 positions
    {.itemText = 14,
     .width = 32,
     .height = 32,
     .points = firstPoints(kRotaryPoints, 14),
     .parameters = kRotaryParameters,
     .family = ExpansionFamily::Rotary,
     .circuits = 2,
     .positions = 6,
     .firstCommonPoint = 12,
     .controlType = 3},
    // kind 6: rotary switch, 3 circuits x 4 positions
    {.itemText = 15,
     .width = 32,
     .height = 32,
     .points = firstPoints(kRotaryPoints, 15),
     .parameters = kRotaryParameters,
     .family = ExpansionFamily::Rotary,
     .circuits = 3,
     .positions = 4,
     .firstCommonPoint = 12,
     .controlType = 3},
    // kind 7: rotary switch, 4 circuits x 3 positions
    {.itemText = 16,
     .width = 32,
     .height = 32,
     .points = kRotaryPoints,
     .parameters = kRotaryParameters,
     .family = ExpansionFamily::Rotary,
     .circuits = 4,
     .positions = 3,
     .firstCommonPoint = 12,
     .controlType = 3},
});
static_assert(kKinds.size() == kKindCount, "kKindCount in kinds.h is the number of rows of kKinds");

}  // namespace

const ComponentKindRow* componentKind(std::uint32_t kind) {
    if (kind >= kKindCount) return nullptr;
    return &kKinds[kind];
}

}  // namespace kovask
