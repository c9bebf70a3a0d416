// Rounding a decimal number to the nearest double exactly, as a correct strtod does.
// Long double arithmetic comes close but can round twice (once to 64 bits, once to
// 53); an exact comparison with the midpoints between doubles settles the last bit.
#pragma once

#include <cstdint>
#include <optional>

namespace pelmorad {

// The double nearest to digits × 10^exponent (ties to even), given a positive normal
// double guess close to it; nothing when the nearest double is infinite or smaller
// than DBL_MIN. digits is nonzero, and the value lies within [1e-308, 1e309).
std::optional<double> NearestNormalDouble(std::uint64_t digits, std::int64_t exponent, double guess) noexcept;

}  // namespace pelmorad
