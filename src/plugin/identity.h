// The five identity strings of the library, in the order Identity hands them out.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kovask {

inline constexpr std::array<std::string_view, 5> kIdentity = {
    "Divers Interrupteurs",  // description
    "Qre",                   // author's initials
    "V16.0",                 // version
    "www.kovask.example",    // the maker's web address
    "Kovask",                // library name
};

// Writes identity string `pair` (0-4) as a length-prefixed 8-bit string: byte 0 the
// length L, the smaller of the text's length and maxLength modulo 256, then L characters.
// No NUL follows.
void writeIdentityString(std::size_t pair, std::uint8_t* buffer, std::uint32_t maxLength);

}  // namespace kovask
