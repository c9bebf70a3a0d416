// Text number n in the language held by CurrentLanguage.
#pragma once

#include <cstdint>
#include <string>

namespace kovask {

// The thirteen languages the plug-in speaks (Windows primary language identifiers).
bool isKnownLanguage(std::uint16_t code);

// Text `n` of CurrentLanguage, or the empty text when the table holds no such number.
// A CurrentLanguage outside the thirteen is replaced by 9 (English) for good.
std::u16string LocalText(std::uint16_t n);

}  // namespace kovask
