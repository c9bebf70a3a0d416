// Entry points of the simulation model: the expansion of one component, and the
// calculation step that this library does not need.
#include "base/counted_array.h"
#include "model/init_par.h"
#include "platform/abi.h"
#include "plugin/array_reference.h"
#include "plugin/boundary.h"
#include "plugin/lock.h"
#include "plugin/slots.h"

using namespace kovask;

// The vector comes by value, as the array pointer; the call holds a reference on it from
// before it takes the lock until after it has left it.
KOVASK_EXPORT std::uint8_t KOVASK_CALL InitParCompo(Slot, Slot componentIndex, Slot slot, Slot components,
                                                    Slot elements, Slot, Slot counter, Slot, Slot language,
                                                    Slot parameters, Slot useGivenParameters) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        const CountedArray given(pointerSlot(parameters), sizeof(double));
        ArrayReference reference(frame, given.referenceWord());
        const PluginLockGuard lock(frame);
        const ExpansionRequest request{low16(componentIndex),
                                       pointerSlot(slot),
                                       pointerSlot(components),
                                       pointerSlot(elements),
                                       pointerSlot(counter),
                                       low16(language),
                                       given,
                                       lowByte(useGivenParameters) != 0};
        return expandComponent(request, reference);
    });
}

#define KOVASK_SLOTS_29                                                                                               \
    Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, \
        Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot

KOVASK_EXPORT std::uint8_t KOVASK_CALL CalCompo(KOVASK_SLOTS_29) { return 1; }
