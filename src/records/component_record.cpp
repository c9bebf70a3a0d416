#include "records/component_record.h"

namespace kovask {

void copyParamText(const void* record, std::size_t index, char16_t (&text)[component_record::kParamTextUnits + 1]) {
    using namespace component_record;
    const std::size_t base = kParamTexts + index * kParamTextUnits * 2;
    std::size_t length = 0;
    for (; length < kParamTextUnits; ++length) {
        const auto unit = loadField<char16_t>(record, base + length * 2);
        if (unit == u'\0') break;
        text[length] = unit;
    }
    text[length] = u'\0';
}

std::u16string recordParamText(const void* record, std::size_t index) {
    char16_t text[component_record::kParamTextUnits + 1];
    copyParamText(record, index, text);
    return text;
}

}  // namespace kovask
