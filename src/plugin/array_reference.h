// A reference held on a host's counted array for the length of a call: taken with an
// interlocked increment of its reference-count word and dropped with a decrement, on
// every path. The call's unwind frame knows of it, so that an exception that skips C++
// destructors still drops it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kovask {

class ArrayReference {
public:
    ArrayReference(platform::UnwindFrame& frame, std::int32_t* referenceWord) : frame_(frame), word_(referenceWord) {
        if (word_ == nullptr) return;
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
    std::int32_t* word_;
};

}  // namespace kovask
