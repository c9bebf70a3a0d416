// The host's UTF-16 texts as UTF-8 and back, for messages, output and the command line.
#pragma once

#include <string>
#include <string_view>

namespace hostsim {

// UTF-8 for messages and output.
std::string utf8(std::u16string_view text);
std::u16string utf16(std::string_view text);

}  // namespace hostsim
