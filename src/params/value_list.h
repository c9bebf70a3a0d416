// The parameter value list: every value followed by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kovask {

// The values of `text`; whatever follows the last ";" is not part of the list.
std::vector<std::u16string> splitValueList(std::u16string_view text);

}  // namespace kovask
