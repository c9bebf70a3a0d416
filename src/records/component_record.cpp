#include "records/component_record.h"

#include <cstring>

namespace kovask {

void copyParamText(const void* record, std::size_t index, char16_t (&text)[component_record::kParamTextUnits + 1]) {
    using namespace component_record;
    // The whole field in one copy of a size fixed at compile time: whatever follows a NUL
    // within it is never read as text.
    std::memcpy(text, static_cast<const std::byte*>(record) + kParamTexts + index * kParamTextUnits * 2,
                kParamTextUnits * sizeof(char16_t));
    text[kParamTextUnits] = u'\0';
}

std::u16string recordParamText(const void* record, std::size_t index) {
    char16_t text[component_record::kParamTextUnits + 1];
    copyParamText(record, index, text);
    return text;
}

}  // namespace kovask
