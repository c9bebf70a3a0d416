// Errors and faults in words, as the checks and the log show them.
#pragma once

#include <cstdint>
#include <string>

namespace refhost::validate {

// One of the host's errors ("the range error (0xC000008C)"), a processor fault ("access
// violation (0xC0000005)"), or any other exception by its code.
std::string errorText(std::uint32_t code);
// What stopped a check: a fault, or one of the host's errors where none may be raised.
std::string faultText(std::uint32_t code);
// Its kind, one word for the JSON: "accessViolation", "range", "listIndex", ...
std::string faultKind(std::uint32_t code);

}  // namespace refhost::validate
