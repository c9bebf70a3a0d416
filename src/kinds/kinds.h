// The component kinds of the library, one row per ComponentKind: everything that
// differs from one switch to another, so that each operation reads its column here
// instead of switching on the kind.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kovask {

struct ConnectionPointXY {
    std::int16_t x;
    std::int16_t y;
};

// How a value the user typed is checked; the row's fallback replaces a value that fails.
enum class ValueRule : std::uint8_t {
    ZeroOrOne,        // exactly "0" or "1"
    NonNegativeTime,  // a decimal number >= 0, with the user's decimal separator
    TrueOrFalse,      // exactly "true" or "false"
    Position,         // an integer from 1 to the kind's number of positions
    ElectricalValue,  // read and rewritten by the value-text library
};

// One parameter: its schema entry (label, type and default, unit) and its check.
struct ParameterRow {
    std::uint16_t labelText;
    std::u16string_view typeAndDefault;
    std::uint16_t unitText;
    ValueRule rule;
    std::u16string_view fallback;
};

enum class ExpansionFamily : std::uint8_t { Changeover, Dil, Rotary };

struct ComponentKindRow {
    std::uint16_t itemText = 0;  // the palette item's localised text
    std::int16_t width = 0;      // the symbol's size in pixels
    std::int16_t height = 0;
    std::span<const ConnectionPointXY> points;
    std::span<const ParameterRow> parameters;
    ExpansionFamily family = ExpansionFamily::Changeover;
    std::uint8_t poles = 0;             // changeover switches
    std::uint8_t contacts = 0;          // the DIL switch
    std::uint8_t circuits = 0;          // rotary switches
    std::uint8_t positions = 0;         // rotary switches: positions per circuit, the control's N
    std::int16_t firstCommonPoint = 0;  // rotary switches: circuit c's common point is this + c
    std::int32_t controlType = 0;       // 0 none, 1 changeover position, 3 rotary position
};

// The number of rows of the kinds table (kinds.cpp checks it at compile time).
inline constexpr std::uint32_t kKindCount = 8;

// The row of `kind` in the table, which lives as long as the library; nullptr for a kind
// the library does not have. A reference, not a copy: the text exports look a row up for
// every item they write.
const ComponentKindRow* componentKind(std::uint32_t kind);

// The palette page's own entry, before the items.
inline constexpr std::uint16_t kPageText = 0;
// The label of the position control.
inline constexpr std::uint16_t kPositionControlLabelText = 81;

}  // namespace kovask
