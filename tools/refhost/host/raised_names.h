// The naming of what the plug-in raised, and of the numbers it hands over in the x87's
// own format: the words every report and every check uses for them.
#pragma once

#include <cstdint>
#include <string>

namespace refhost {

// An error the plug-in raised to its caller, by code: "range error (0xC000008C)".
std::string raisedName(std::uint32_t code);
// Its kind in one word: "range", "overflow", "conversion", "listIndex", "outOfMemory".
std::string raisedWord(std::uint32_t code);

// The 10-byte x87 extended float at `bytes`, as a double.
double extendedToDouble(const std::uint8_t* bytes);

}  // namespace refhost
