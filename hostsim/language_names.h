// What a host shows of each language the plug-in speaks: its English name, the tag a
// document in it carries, and whether it is written right to left.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "hostsim/languages.h"

namespace hostsim {

struct LanguageFacts {
    const char* name;  // "French"
    const char* tag;   // "fr", for <html lang>
    bool rightToLeft;
};

// In the order of kLanguages.
inline constexpr std::array<LanguageFacts, kLanguages.size()> kLanguageFacts = {{
    {.name = "Arabic", .tag = "ar", .rightToLeft = true},
    {.name = "Chinese", .tag = "zh", .rightToLeft = false},
    {.name = "German", .tag = "de", .rightToLeft = false},
    {.name = "English", .tag = "en", .rightToLeft = false},
    {.name = "Spanish", .tag = "es", .rightToLeft = false},
    {.name = "French", .tag = "fr", .rightToLeft = false},
    {.name = "Hebrew", .tag = "he", .rightToLeft = true},
    {.name = "Italian", .tag = "it", .rightToLeft = false},
    {.name = "Japanese", .tag = "ja", .rightToLeft = false},
    {.name = "Portuguese", .tag = "pt", .rightToLeft = false},
    {.name = "Russian", .tag = "ru", .rightToLeft = false},
    {.name = "Indonesian", .tag = "id", .rightToLeft = false},
    {.name = "Hindi", .tag = "hi", .rightToLeft = false},
}};
static_assert(std::all_of(kLanguageFacts.begin(), kLanguageFacts.end(), [](const LanguageFacts& f) { return f.name; }),
              "one row of facts for every language code");

// The facts of the language the plug-in's texts come in for `language`.
inline const LanguageFacts& languageFacts(std::uint16_t language) {
    const auto at = std::find(kLanguages.begin(), kLanguages.end(), effectiveLanguage(language));
    return kLanguageFacts[static_cast<std::size_t>(at - kLanguages.begin())];
}

}  // namespace hostsim
