// The host's side of a PrintCompo call, shared by the common cases and the native-only one.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hostsim/field_access.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"

namespace listing_test {

// A 10-byte x87 number as the plug-in writes it.
using Extended = std::array<std::uint8_t, 10>;

// The host's side of one PrintCompo call: the line buffer, the two 10-byte numbers and
// the end flag, each ending right before a guard page and filled with a marker.
struct Listing {
    explicit Listing(std::size_t capacity) : buffer(capacity, u"host's") {
        first.fill(std::byte{0xEE});
        second.fill(std::byte{0xEE});
        endFlag.fill(std::byte{0xEE});
    }

    std::uint8_t print(std::uint32_t line, std::uint32_t capacity, std::uint32_t language) const {
        return hostsim::plugin().api().PrintCompo(0x11, buffer.address(), capacity, line, language, 0x66,
                                                  first.address(), second.address(), endFlag.address(), 0xAA);
    }
    std::uint8_t print(std::uint32_t line, std::uint32_t language = 9) const {
        return print(line, static_cast<std::uint32_t>(buffer.capacity()), language);
    }

    static Extended number(const hostsim::GuardedBlock& block) {
        Extended bytes{};
        std::memcpy(bytes.data(), block.data(), bytes.size());
        return bytes;
    }
    [[nodiscard]] std::uint8_t flag() const { return hostsim::read<std::uint8_t>(endFlag.data(), 0); }
    // Everything the host handed over, to compare before and after.
    [[nodiscard]] std::vector<std::byte> snapshot() const {
        std::vector<std::byte> all = buffer.snapshot();
        for (const hostsim::GuardedBlock* block : {&first, &second, &endFlag}) {
            const auto bytes = block->snapshot();
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        return all;
    }

    hostsim::TextBuffer buffer;
    hostsim::GuardedBlock first{10};  // a store of 12 or 16 bytes would fault here
    hostsim::GuardedBlock second{10};
    hostsim::GuardedBlock endFlag{1};
};

}  // namespace listing_test
