// Fields of host records at fixed byte offsets. The records are packed and
// little-endian; every access is a memcpy, so no alignment is assumed.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kovask {

static_assert(std::endian::native == std::endian::little, "host records are little-endian");

template <class T>
T loadField(const void* record, std::size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const std::byte*>(record) + offset, sizeof(T));
    return value;
}

template <class T>
void storeField(void* record, std::size_t offset, T value) {
    std::memcpy(static_cast<std::byte*>(record) + offset, &value, sizeof(T));
}

// The host's variable that holds an array or handle: a pointer-wide word.
inline void* loadPointer(const void* variable) { return loadField<void*>(variable, 0); }

}  // namespace kovask
