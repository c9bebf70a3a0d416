// The localised texts, and the language they are looked up in: CurrentLanguage lives
// here, and every export that stores the host's language does so through
// rememberLanguage.
#pragma once

#include <cstdint>
#include <string_view>

namespace kovask {

// The thirteen languages the plug-in speaks (Windows primary language identifiers).
bool isKnownLanguage(std::uint16_t code);

// Stores the host's language code as it came, unchecked: LocalText replaces an unknown
// one when it is next used.
void rememberLanguage(std::uint16_t code);

// The code last stored, as it stands now.
std::uint16_t rememberedLanguage();

// Text `n` of CurrentLanguage, or the empty text when the table holds no such number: a
// view of the text where the platform keeps it, so that a caller copies it once, straight
// into the host's buffer. A CurrentLanguage outside the thirteen is replaced by 9
// (English) for good.
std::u16string_view LocalText(std::uint16_t n);

}  // namespace kovask
