// The host's counted arrays: a pointer to entry 0, the entry count in the four bytes
// before it and the reference count in the four bytes before those; null is the empty
// array. The count is read at every access, since the host owns the array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "base/host_memory.h"

namespace kovask {

class CountedArray {
public:
    CountedArray(void* first, std::size_t stride) : first_(static_cast<std::byte*>(first)), stride_(stride) {}

    // The array the host's variable at `variable` refers to; a null variable address
    // stands for the empty array.
    static CountedArray byReference(const void* variable, std::size_t stride) {
        return {variable == nullptr ? nullptr : loadPointer(variable), stride};
    }

    [[nodiscard]] bool isNull() const { return first_ == nullptr; }

    [[nodiscard]] std::uint32_t count() const {
        return first_ == nullptr ? 0 : loadField<std::uint32_t>(first_ - 4, 0);
    }

    // Entry `index`; an index not below the count (a null array holds none) is a
    // range error.
    [[nodiscard]] std::byte* at(std::uint32_t index) const {
        if (index >= count()) throw RangeError();
        return first_ + static_cast<std::size_t>(index) * stride_;
    }

    // Entries `first` to `first + n - 1`, checked once: the address of the first, or
    // nullptr when any of them (or the array's end, or the arithmetic) falls outside.
    [[nodiscard]] std::byte* run(std::uint32_t first, std::uint32_t n) const {
        const std::uint32_t entries = count();
        if (n == 0 || first >= entries || n > entries - first) return nullptr;
        return first_ + static_cast<std::size_t>(first) * stride_;
    }

    // The reference-count word, eight bytes before entry 0; nullptr for the empty array.
    [[nodiscard]] std::int32_t* referenceWord() const {
        return first_ == nullptr ? nullptr : reinterpret_cast<std::int32_t*>(first_ - 8);
    }

private:
    std::byte* first_;
    std::size_t stride_;
};

}  // namespace kovask
