// The value list as the checks rewrite it, kept until it is written back whole: in room on
// the stack while it is short (the lists of the eight kinds are), in a block of its own
// beyond that.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace kovask {

class CheckedList {
public:
    // A list of at most `limit` units: the host's buffer takes capacity - 1 of them, and
    // whatever lies beyond would be cut when the list is written back.
    // The room is left as it is: only the first length() units are ever read, each one
    // written before, and clearing it would cost more than the list it holds.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    explicit CheckedList(std::size_t limit) : limit_(limit) {}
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
    void grow(std::size_t more) {
        const std::size_t capacity = std::min(limit_, std::max(length_ + more, 2 * capacity_));
        auto block = std::make_unique_for_overwrite<char16_t[]>(capacity);
        std::memcpy(block.get(), units_, length_ * sizeof(char16_t));
        block_ = std::move(block);
        units_ = block_.get();
        capacity_ = capacity;
    }

    static constexpr std::size_t kRoomUnits = 256;
    static constexpr std::size_t kShortUnits = 8;

    std::size_t limit_;
    std::size_t length_ = 0;
    std::size_t capacity_ = kRoomUnits;
    char16_t* units_ = room_;
    std::unique_ptr<char16_t[]> block_;
    char16_t room_[kRoomUnits];
};

}  // namespace kovask
