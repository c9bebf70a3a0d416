// The host's side of a TypeCompoVisual call, shared by the common cases and the Windows-only
// one: the descriptor it writes into and the record it passes by value.
#pragma once

#include <cstring>
#include <set>
#include <string_view>

#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"

namespace control_test {

inline constexpr std::byte kUntouched{0xEE};

// The host's descriptor, filled with a marker; a write past offset 98 faults.
struct Descriptor {
    Descriptor() { block.fill(kUntouched); }
    [[nodiscard]] double real(std::size_t offset) const { return hostsim::read<double>(block.data(), offset); }
    [[nodiscard]] std::u16string label() const { return hostsim::descriptor::label(block.data()); }
    // The offsets whose byte is no longer the marker.
    [[nodiscard]] std::set<std::size_t> written() const {
        std::set<std::size_t> offsets;
        for (std::size_t i = 0; i < hostsim::descriptor::kSize; ++i) {
            if (block.data()[i] != kUntouched) offsets.insert(i);
        }
        return offsets;
    }
    hostsim::GuardedBlock block{hostsim::descriptor::kSize};
};

// A record of `kind` whose position parameter is `position`, every other byte a marker.
inline hostsim::RecordByValue recordOf(std::uint16_t kind, std::u16string_view position) {
    hostsim::RecordByValue record{};
    std::memset(record.bytes, 0x4D, sizeof(record.bytes));
    hostsim::write<std::uint16_t>(record.bytes, hostsim::record::kKind, kind);
    hostsim::record::setParamText(record.bytes, 0, position);
    return record;
}

}  // namespace control_test
