// The reviewable source of the localised texts (res/texts.txt), read with a parser of the
// tests' own so that a fault of the build's generator cannot hide behind it. For test
// programs built with KOVASK_SOURCE_DIR.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "hostsim/languages.h"
#include "hostsim/text_conversion.h"

namespace hostsim {

// Every text of the source under its number, language × 1000 + text number.
inline std::map<std::uint32_t, std::u16string> sourceTexts() {
    std::ifstream file(KOVASK_SOURCE_DIR "/res/texts.txt", std::ios::binary);
    std::map<std::uint32_t, std::u16string> texts;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::uint32_t language = 0;
        std::uint32_t number = 0;
        fields >> language >> number;
        const std::size_t first = line.find('"');
        const std::size_t last = line.rfind('"');
        texts[language * 1000 + number] = utf16(line.substr(first + 1, last - first - 1));
    }
    return texts;
}

}  // namespace hostsim
