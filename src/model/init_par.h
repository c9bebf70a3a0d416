// InitParCompo's work: the parameter vector, the first slot and counter step, the kind
// dispatch and the slot handed back.
#pragma once

#include <cstdint>

#include "base/counted_array.h"
#include "plugin/array_reference.h"

namespace kovask {

struct ExpansionRequest {
    std::uint16_t componentIndex;
    void* slot;              // the host's unsigned 16-bit slot
    const void* components;  // the host's variable holding its component array
    const void* elements;    // the host's variable holding its element array
    void* counter;           // the host's unsigned 16-bit element counter
    std::uint16_t language;
    CountedArray given;  // the vector the host passed
    bool useGiven;
};

// Runs under PluginLock. `givenReference` holds the reference on the host's vector and is
// dropped as soon as the call builds a vector of its own. Returns 1 when the dispatch ran,
// 0 after error 6 or 7 was reported.
std::uint8_t expandComponent(const ExpansionRequest& request, ArrayReference& givenReference);

}  // namespace kovask
