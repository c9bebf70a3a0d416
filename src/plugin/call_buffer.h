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
// and for a standard container of the call, its memory resource:
//
//   CallMemoryResource heap(frame);
//   std::pmr::u16string text(&heap);
//
// The memory holds plain values: nothing is constructed or destroyed in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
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

// The call's heap as a memory resource, alignments up to operator new's: each block a
// container takes is held by the frame through a link at its start.
class CallMemoryResource final : public std::pmr::memory_resource {
public:
    explicit CallMemoryResource(platform::UnwindFrame& frame) : frame_(frame) {}

private:
    using HeldBlock = platform::UnwindFrame::HeldBlock;
    // The link rounded up, so that what follows it is aligned as operator new's blocks are.
    static constexpr std::size_t kLink = (sizeof(HeldBlock) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) /
                                         __STDCPP_DEFAULT_NEW_ALIGNMENT__ * __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        if (alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__ || bytes > SIZE_MAX - kLink) throw std::bad_alloc();
        void* memory = ::operator new(kLink + bytes);
        auto* link = new (memory) HeldBlock{.memory = memory};
        frame_.hold(*link);
        return static_cast<std::byte*>(memory) + kLink;
    }
    void do_deallocate(void* memory, std::size_t /*bytes*/, std::size_t /*alignment*/) override {
        auto* link = reinterpret_cast<HeldBlock*>(static_cast<std::byte*>(memory) - kLink);
        frame_.letGo(*link);
        ::operator delete(link->memory);
    }
    [[nodiscard]] bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

    platform::UnwindFrame& frame_;
};

}  // namespace kovask
