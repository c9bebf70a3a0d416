// What the reference host reads back from host memory after a call: which bytes the
// plug-in left as the host had them, and host texts as UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "hostsim/field_access.h"
#include "hostsim/host_memory.h"
#include "hostsim/text_conversion.h"

namespace refhost::reading {

inline constexpr std::byte kUntouched{0xEE};  // what host bytes hold before a call writes them
inline constexpr std::size_t kTextCapacity = 5000;

inline bool untouched(const std::byte* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != kUntouched) return false;
    }
    return true;
}

template <class T>
std::optional<T> written(const std::byte* base, std::size_t offset) {
    if (untouched(base + offset, sizeof(T))) return std::nullopt;
    return hostsim::read<T>(base, offset);
}

inline std::string text(const hostsim::TextBuffer& buffer) { return hostsim::utf8(buffer.text()); }

}  // namespace refhost::reading
