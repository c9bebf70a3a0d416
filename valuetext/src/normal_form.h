// The normal form of a value: engineering notation with an SI prefix and no unit,
// in the fewest digits that read back to the same double.
#pragma once

#include <array>
#include <cstddef>

namespace pelmorad {

struct NormalText {
    std::array<char16_t, 32> units{};  // without NUL; the longest takes 24 units
    std::size_t size = 0;
};

// value must be finite and zero or of a normal double's magnitude, as every
// value that ValueOfText gives is.
NormalText NormalForm(double value) noexcept;

}  // namespace pelmorad
