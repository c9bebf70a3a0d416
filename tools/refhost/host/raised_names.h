// The naming of what the plug-in raised, of the faults that can stop a call, and of the
// numbers it hands over in the x87's own format: the words every report, every check and
// the log use for them.
#pragma once

#include <cstdint>
#include <string>

namespace refhost {

// An error the plug-in raised to its caller, by code: "range error (0xC000008C)".
std::string raisedName(std::uint32_t code);
// Its kind in one word: "range", "overflow", "conversion", "listIndex", "outOfMemory".
std::string raisedWord(std::uint32_t code);

// One of the host's errors ("the range error (0xC000008C)"), a processor fault ("access
// violation (0xC0000005)"), or any other exception by its code.
std::string errorText(std::uint32_t code);
// What stopped a call that may not fail: a fault, or one of the host's errors where none
// may be raised.
std::string faultText(std::uint32_t code);
// Its kind, one word for the JSON: "accessViolation", "range", "listIndex", ...
std::string faultKind(std::uint32_t code);

// The 10-byte x87 extended float at `bytes`, as a double.
double extendedToDouble(const std::uint8_t* bytes);

}  // namespace refhost
