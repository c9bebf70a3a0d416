// The value list as the checks rewrite it, kept until it is written back whole: in room on
// the stack while it is short (the lists of the eight kinds are), beyond that in a block of
// the call's memory (plugin/call_buffer.h), held through its unwind frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/platform.h"
#include "plugin/call_buffer.h"

namespace kovask {

class CheckedList {
public:
    // A list of at most `limit` units: the host's buffer takes capacity - 1 of them, and
    // whatever lies beyond would be cut when the list is written back.
    // The room is left as it is: only the first length() units are ever read, each one
    // written before, and clearing it would cost more than the list it holds.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    CheckedList(platform::UnwindFrame& frame, std::size_t limit) : frame_(frame), limit_(limit) {}
    CheckedList(const CheckedList&) = delete;
    CheckedList& operator=(const CheckedList&) = delete;

    void append(std::u16string_view piece) {
        const std::size_t take = std::min(piece.size(), limit_ - length_);
        if (take > capacity_ - length_) grow(take);
        // Values are a few units long: copied unit by unit they cost less than the call
        // and the size ladder of a copy of any length.
        if (take <= kShortUnits) {
            for (std::size_t i = 0; i < take; ++i) units_[length_ + i] = piece[i];
        } else {
            std::memcpy(units_ + length_, piece.data(), take * sizeof(char16_t));
        }
        length_ += take;
    }

    // The ";" that follows every value.
    void appendSeparator() {
        if (length_ == limit_) return;
        if (length_ == capacity_) grow(1);
        units_[length_++] = u';';
    }

    // The list's length, and the list cut back to an earlier length.
    [[nodiscard]] std::size_t length() const { return length_; }
    void cutTo(std::size_t length) { length_ = std::min(length, length_); }

    [[nodiscard]] std::u16string_view text() const { return {units_, length_}; }

private:
    // Room for `more` units after the list: the block at least doubles, so a long list is
    // copied a few times, not once per value.
    // The new block is taken before the old one is given back, and the two take turns.
    void grow(std::size_t more) {
        const std::size_t capacity = std::min(limit_, std::max(length_ + more, 2 * capacity_));
        auto& next = blocks_[1 - current_];
        next.emplace(frame_, capacity);
        std::memcpy(next->data(), units_, length_ * sizeof(char16_t));
        blocks_[current_].reset();
        current_ = 1 - current_;
        units_ = next->data();
        capacity_ = capacity;
    }

    static constexpr std::size_t kRoomUnits = 256;
    static constexpr std::size_t kShortUnits = 8;

    platform::UnwindFrame& frame_;
    std::size_t limit_;
    std::size_t length_ = 0;
    std::size_t capacity_ = kRoomUnits;
    char16_t* units_ = room_;
    std::optional<CallBuffer<char16_t>> blocks_[2];
    std::size_t current_ = 0;
    char16_t room_[kRoomUnits];
};

}  // namespace kovask
