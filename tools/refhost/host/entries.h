// The one splitter of the texts a library hands the host: a catalogue, a schema and a value
// list are each entries that end with ";", whatever the text's encoding (UTF-16 as it
// comes from host memory, UTF-8 as the reports show it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace refhost {

// The entries of `text`, each ended by ";"; what follows the last ";" is no entry.
std::vector<std::u16string> splitEntries(std::u16string_view text);
std::vector<std::string> splitEntries(std::string_view text);

}  // namespace refhost
