#include "base/host_text.h"

#include <algorithm>
#include <cstring>

#include "base/checked.h"

namespace kovask {

HostTextWriter::HostTextWriter(char16_t* buffer, std::int32_t capacity)
    : buffer_(buffer), limit_(textLimit(capacity)) {}

void HostTextWriter::append(std::u16string_view piece) {
    const auto room = static_cast<std::size_t>(limit_ - length_);
    const std::size_t take = std::min(room, piece.size());
    std::memcpy(buffer_ + length_, piece.data(), take * sizeof(char16_t));
    length_ += static_cast<std::int32_t>(take);
    buffer_[length_] = u'\0';
}

std::u16string_view boundedText(const char16_t* text, std::size_t maxUnits) {
    std::size_t length = 0;
    while (length < maxUnits && text[length] != u'\0') ++length;
    return {text, length};
}

}  // namespace kovask
