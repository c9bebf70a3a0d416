#include "catalogue/kinds.h"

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

constexpr ParameterRow kMaxVoltageRow{kMaxVoltage, u"ft0;", kVolts, ValueRule::ElectricalValue, u"0"};
constexpr ParameterRow kMaxCurrentRow{kMaxCurrent, u"ft0;", kAmperes, ValueRule::ElectricalValue, u"0"};

// Changeover switches: Position 0 or 1, the Until time, and the two limits.
constexpr std::array<ParameterRow, 4> kChangeoverParameters = {{
    {kPosition, u"ft0;", kNoUnit, ValueRule::ZeroOrOne, u"0"},
    {kUntil, u"ft5;", kSeconds, ValueRule::NonNegativeTime, u"5"},
    kMaxVoltageRow,
    kMaxCurrentRow,
}};

// The DIL switch: "Open 1" to "Open 8", then the two limits.
constexpr ParameterRow dilContact(std::uint16_t k) {
    return {static_cast<std::uint16_t>(kOpen1 + k), u"btfalse;", kNoUnit, ValueRule::TrueOrFalse, u"false"};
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
    {kPosition, u"it1;", kNoUnit, ValueRule::Position, u"1"},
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

constexpr std::array<ComponentKindRow, kKindCount> kKinds = {{
    // kind 0: double-pole changeover switch, 16 x 16
    {1, 16, 16, kDoublePolePoints, kChangeoverParameters, ExpansionFamily::Changeover, 2, 0, 0, 1},
    // kind 1: triple-pole changeover switch, 16 x 46
    {2, 16, 46, firstPoints(kStackedPolePoints, 9), kChangeoverParameters, ExpansionFamily::Changeover, 3, 0, 0, 1},
    // kind 2: quadruple-pole changeover switch, 16 x 46
    {3, 16, 46, kStackedPolePoints, kChangeoverParameters, ExpansionFamily::Changeover, 4, 0, 0, 1},
    // kind 3: eight-way DIL switch, 24 x 62, no position control
    {4, 24, 62, kDilPoints, kDilParameters, ExpansionFamily::Dil, 0, 0, 0, 0},
    // kind 4: rotary switch, 1 circuit x 12 positions, 32 x 32
    {13, 32, 32, firstPoints(kRotaryPoints, 13), kRotaryParameters, ExpansionFamily::Rotary, 0, 1, 12, 3},
    // kind 5: rotary switch, 2 circuits x 6 positions
    {14, 32, 32, firstPoints(kRotaryPoints, 14), kRotaryParameters, ExpansionFamily::Rotary, 0, 2, 6, 3},
    // kind 6: rotary switch, 3 circuits x 4 positions
    {15, 32, 32, firstPoints(kRotaryPoints, 15), kRotaryParameters, ExpansionFamily::Rotary, 0, 3, 4, 3},
    // kind 7: rotary switch, 4 circuits x 3 positions
    {16, 32, 32, kRotaryPoints, kRotaryParameters, ExpansionFamily::Rotary, 0, 4, 3, 3},
}};

}  // namespace

std::optional<ComponentKindRow> componentKind(std::uint32_t kind) {
    if (kind >= kKindCount) return std::nullopt;
    return kKinds[kind];
}

}  // namespace kovask
