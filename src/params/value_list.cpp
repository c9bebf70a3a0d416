#include "params/value_list.h"

#include <algorithm>

namespace kovask {

std::vector<std::u16string> splitValueList(std::u16string_view text) {
    std::vector<std::u16string> values;
    // One block for the whole list: CtlValCompo runs at every edit of a component.
    values.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), u';')));
    for (std::size_t end = text.find(u';'); end != std::u16string_view::npos; end = text.find(u';')) {
        values.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return values;
}

}  // namespace kovask
