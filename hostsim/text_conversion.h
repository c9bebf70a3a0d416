// The host's UTF-16 texts as UTF-8 and back, for messages, output and the command line.
#pragma once

#include <string>
#include <string_view>

namespace hostsim {

// How UTF-8 shows a lone surrogate, half of a pair whose other half is missing, which
// UTF-8 cannot hold: as U+FFFD, the replacement character, where a reader sees the text;
// as "\uD800" where the exact unit matters (a verdict on what a library wrote).
enum class LoneSurrogate { Replaced, Escaped };

// UTF-8 for messages and output: every unit of `text` but the lone surrogates, whatever
// the library wrote, and nothing more.
std::string utf8(std::u16string_view text, LoneSurrogate shown = LoneSurrogate::Replaced);
std::u16string utf16(std::string_view text);

}  // namespace hostsim
