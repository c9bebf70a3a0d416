// The languages a host may ask the plug-in for, by the host's language code.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace hostsim {

// The thirteen language codes the plug-in has texts in.
inline constexpr std::array<std::uint16_t, 13> kLanguages = {1, 4, 7, 9, 10, 12, 13, 16, 17, 22, 25, 33, 57};

// The language the plug-in's texts come in for `language`: an unknown code reads as
// English (9).
inline std::uint16_t effectiveLanguage(std::uint16_t language) {
    return std::find(kLanguages.begin(), kLanguages.end(), language) == kLanguages.end() ? 9 : language;
}

}  // namespace hostsim
