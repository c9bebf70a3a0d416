// Heap memory of one export call. Everything a call takes from the heap is taken through
// its unwind frame, so that it goes back on every exit: through the destructor on every
// ordinary path (a return, an error of the plug-in's), and through the frame when an
// exception that is not the plug-in's own abandons the call on Windows, where no
// destructor of the call runs. How to use it:
//
//   CallBuffer<char16_t> scratch(frame, 5000);   // 5000 units, the call's from here on
//   use(scratch.data(), scratch.size());
//   scratch.reset();                             // given back early; else at scope end
//
// The memory holds plain values: nothing is constructed or destroyed in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/platform.h"

namespace kovask {

template <class T>
class CallBuffer {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>,
                  "the frame gives the memory back without running a destructor");

public:
    CallBuffer(platform::UnwindFrame& frame, std::size_t count) : frame_(frame) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        block_.memory = ::operator new(count * sizeof(T));
        frame.hold(block_);
        size_ = count;
    }
    ~CallBuffer() { reset(); }
    CallBuffer(const CallBuffer&) = delete;
    CallBuffer& operator=(const CallBuffer&) = delete;

    [[nodiscard]] T* data() const { return static_cast<T*>(block_.memory); }
    [[nodiscard]] std::size_t size() const { return size_; }

    // Gives the memory back now.
    void reset() noexcept {
        if (block_.memory == nullptr) return;
        frame_.letGo(block_);
        ::operator delete(block_.memory);
        block_.memory = nullptr;
        size_ = 0;
    }

private:
    platform::UnwindFrame& frame_;
    platform::UnwindFrame::HeldBlock block_;
    std::size_t size_ = 0;
};

}  // namespace kovask
