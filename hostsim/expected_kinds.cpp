/*
 * Holds one fixed table of kinds and derives every other figure from its rows. The table is built
 * on the first call and handed out by reference from then on. A row fills in the fields its family
 * uses and leaves the others at zero, so each figure is worked out by family.
 */
#include "hostsim/expected_kinds.h"

namespace hostsim {

const std::vector<ExpectedKind>& expectedKinds() {
    // Row i must hold kind i, since expectedLayout uses a kind as the index into the layouts made
    // from these rows.
    static const std::vector<ExpectedKind> kinds = {
        {.kind = 0, .family = Family::Changeover, .poles = 2},
        {.kind = 1, .family = Family::Changeover, .poles = 3},
        {.kind = 2, .family = Family::Changeover, .poles = 4},
        {.kind = 3, .family = Family::Dil, .contacts = 8},
        {.kind = 4, .family = Family::Rotary, .circuits = 1, .positions = 12},
        {.kind = 5, .family = Family::Rotary, .circuits = 2, .positions = 6},
        {.kind = 6, .family = Family::Rotary, .circuits = 3, .positions = 4},
        {.kind = 7, .family = Family::Rotary, .circuits = 4, .positions = 3},
    };
    return kinds;
}

std::uint32_t kindCount() { return static_cast<std::uint32_t>(expectedKinds().size()); }

std::vector<std::uint16_t> kindsOf(Family family) {
    std::vector<std::uint16_t> kinds;
    for (const ExpectedKind& k : expectedKinds()) {
        if (k.family == family) kinds.push_back(k.kind);
    }
    return kinds;
}

std::size_t ExpectedKind::elements() const {
    switch (family) {
        case Family::Changeover:
            return 2U * poles;
        case Family::Dil:
            return contacts;
        case Family::Rotary:
            // Each rotary row comes to 12 elements: 1 x 12, 2 x 6, 3 x 4 and 4 x 3.
            return std::size_t{circuits} * positions;
    }
    return 0;
}

std::size_t ExpectedKind::values() const {
    switch (family) {
        case Family::Changeover:
            return 4;
        case Family::Dil:
            return contacts + 2U;
        case Family::Rotary:
            return 3;
    }
    return 0;
}

std::int32_t ExpectedKind::controlType() const {
    switch (family) {
        case Family::Changeover:
            return 1;
        case Family::Dil:
            return 0;
        case Family::Rotary:
            return 3;
    }
    return 0;
}

}  // namespace hostsim
