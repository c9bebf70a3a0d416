// Fields of host memory read and written at fixed offsets, little-endian, with no
// alignment assumed: how the tests and the host's own code look into what the plug-in wrote.
#pragma once

#include <cstddef>
#include <cstring>

namespace hostsim {

template <class T>
T read(const void* base, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const std::byte*>(base) + offset, sizeof(T));
    return value;
}
template <class T>
void write(void* base, std::size_t offset, T value) {
    std::memcpy(static_cast<std::byte*>(base) + offset, &value, sizeof(T));
}

}  // namespace hostsim
