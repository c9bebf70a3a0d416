// The kinds as the host's side knows them, one row a kind, written apart from the plug-in's
// kinds table on purpose: the one place on this side that counts the kinds. Every test,
// fuzz target, benchmark and check that goes through the kinds goes through these rows, so
// that a kind added here is tried everywhere, or fails where a fact of it is missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hostsim {

enum class Family : std::uint8_t { Changeover, Dil, Rotary };

struct ExpectedKind {
    std::uint16_t kind = 0;
    Family family = Family::Changeover;
    std::uint8_t poles = 0;      // changeover switches
    std::uint8_t contacts = 0;   // the DIL switches
    std::uint8_t circuits = 0;   // rotary switches
    std::uint8_t positions = 0;  // rotary switches: positions per circuit

    // The elements its expansion writes: two a pole, one a contact, one a circuit's position.
    [[nodiscard]] std::size_t elements() const;
    // The values of its list: Position, Until and the two limits of a changeover switch;
    // a state per contact and the limits of a DIL switch; Position and the limits of a
    // rotary one.
    [[nodiscard]] std::size_t values() const;
    // Its position control: 1 for a changeover switch, none (0) for a DIL switch, 3 for a
    // rotary switch.
    [[nodiscard]] std::int32_t controlType() const;
};

// Every kind, in kind order.
const std::vector<ExpectedKind>& expectedKinds();

// The number of kinds, which is also the first number that names no kind.
std::uint32_t kindCount();

// The kinds of one family, in kind order.
std::vector<std::uint16_t> kindsOf(Family family);

}  // namespace hostsim
