/*
 * Keeps host texts within bounds: the writer's limit is fixed at construction, and boundedText
 * tests maxUnits before it reads each unit.
 */
#include "base/host_text.h"

#include "base/checked.h"

namespace kovask {

HostTextWriter::HostTextWriter(char16_t* buffer, std::int32_t capacity)
    : buffer_(buffer), limit_(textLimit(capacity)) {}

std::u16string_view boundedText(const char16_t* text, std::size_t maxUnits) {
    std::size_t length = 0;
    while (length < maxUnits && text[length] != u'\0') ++length;
    return {text, length};
}

}  // namespace kovask
