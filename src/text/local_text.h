// The localised texts, and the language they are looked up in: CurrentLanguage lives
// here, and every export that stores the host's language does so through
// rememberLanguage.
#pragma once

#include <cstdint>
#include <string>

namespace kovask {

// The thirteen languages the plug-in speaks (Windows primary language identifiers).
bool isKnownLanguage(std::uint16_t code);

// Stores the host's language code as it came, unchecked: LocalText replaces an unknown
// one when it is next used.
void rememberLanguage(std::uint16_t code);

// The code last stored, as it stands now.
std::uint16_t rememberedLanguage();

// Text `n` of CurrentLanguage, or the empty text when the table holds no such number.
// A CurrentLanguage outside the thirteen is replaced by 9 (English) for good.
std::u16string LocalText(std::uint16_t n);

}  // namespace kovask
