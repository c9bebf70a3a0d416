// A reference held on a host's counted array for the length of a call: taken with an
// interlocked increment of its reference-count word and dropped with a decrement, on
// every path. The call's unwind frame knows of it, so that an exception that skips C++
// destructors still drops it. A negative count marks a constant, which the host's runtime
// never counts and which may lie in read-only memory: it is left as it is, and no
// reference is held on it.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/platform.h"

namespace kovask {

class ArrayReference {
public:
    ArrayReference(platform::UnwindFrame& frame, std::int32_t* referenceWord) : frame_(frame) {
        if (referenceWord == nullptr) return;
        // Read as the host's threads change it: atomically, and with a plain load that
        // writes nothing.
        if (std::atomic_ref<std::int32_t>(*referenceWord).load(std::memory_order_relaxed) < 0) return;
        word_ = referenceWord;
        platform::interlockedIncrement(word_);
        frame_.heldReference = word_;
    }
    ~ArrayReference() { drop(); }
    ArrayReference(const ArrayReference&) = delete;
    ArrayReference& operator=(const ArrayReference&) = delete;

    void drop() {
        if (word_ == nullptr) return;
        frame_.heldReference = nullptr;
        platform::interlockedDecrement(word_);
        word_ = nullptr;
    }

private:
    platform::UnwindFrame& frame_;
    std::int32_t* word_ = nullptr;  // the word this call counted, until it is dropped
};

}  // namespace kovask
