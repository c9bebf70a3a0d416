/*
 * Copies one constant string into a host buffer, cut to the maximum.
 */
#include "plugin/identity.h"

#include <algorithm>
#include <cstring>

namespace kovask {

void writeIdentityString(std::size_t pair, std::uint8_t* buffer, std::uint32_t maxLength) {
    const std::string_view text = kIdentity.at(pair);
    // Maximum 3 turns "V16.0" into 3, V16; 256 wraps to 0 and leaves only the length byte.
    const auto length =
        static_cast<std::uint8_t>(std::min<std::uint32_t>(static_cast<std::uint32_t>(text.size()), maxLength % 256));
    buffer[0] = length;
    std::memcpy(buffer + 1, text.data(), length);
}

}  // namespace kovask
