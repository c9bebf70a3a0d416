// Wide texts written into host buffers: the first piece copied, every later piece
// appended, all under the one limit of capacity - 1 units, always followed by a NUL.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kovask {

class HostTextWriter {
public:
    // Checks the capacity first (see textLimit); nothing is written by the constructor.
    HostTextWriter(char16_t* buffer, std::int32_t capacity);

    // Appends as much of `piece` as the limit allows and writes the NUL after it. Inline:
    // the text exports append every looked-up text straight from where the platform keeps
    // it, and a call per piece costs about as much as the copy itself.
    void append(std::u16string_view piece) {
        const auto room = static_cast<std::size_t>(limit_ - length_);
        const std::size_t take = std::min(room, piece.size());
        std::memcpy(buffer_ + length_, piece.data(), take * sizeof(char16_t));
        length_ += static_cast<std::int32_t>(take);
        buffer_[length_] = u'\0';
    }

    [[nodiscard]] std::int32_t length() const { return length_; }

private:
    char16_t* buffer_;
    std::int32_t limit_;
    std::int32_t length_ = 0;
};

// The host's text at `text` up to its NUL, but never more than `maxUnits` units.
std::u16string_view boundedText(const char16_t* text, std::size_t maxUnits);

}  // namespace kovask
