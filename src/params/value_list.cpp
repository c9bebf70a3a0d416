/*
 * Cuts a text at each semicolon into owned strings: "1;;2" gives "1" and an empty value.
 */
#include "params/value_list.h"

namespace kovask {

std::vector<std::u16string> splitValueList(std::u16string_view text) {
    std::vector<std::u16string> values;
    for (std::size_t end = text.find(u';'); end != std::u16string_view::npos; end = text.find(u';')) {
        values.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return values;
}

}  // namespace kovask
