/*
 * Cuts a text at each ";" with one template for both encodings, copying every entry so that the
 * result does not depend on the text's memory.
 */
#include "refhost/host/entries.h"

namespace refhost {
namespace {

template <class Char>
std::vector<std::basic_string<Char>> split(std::basic_string_view<Char> text) {
    std::vector<std::basic_string<Char>> entries;
    for (std::size_t end = text.find(Char{';'}); end != std::basic_string_view<Char>::npos;
         end = text.find(Char{';'})) {
        entries.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // "a;;b" gives "a" and an empty entry; "b" is dropped.
    return entries;
}

}  // namespace

std::vector<std::u16string> splitEntries(std::u16string_view text) { return split(text); }
std::vector<std::string> splitEntries(std::string_view text) { return split(text); }

}  // namespace refhost
