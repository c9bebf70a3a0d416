// Entry points that place and rename components.
#include "base/counted_array.h"
#include "catalogue/component_record.h"
#include "catalogue/geometry.h"
#include "platform/abi.h"
#include "plugin/boundary.h"
#include "plugin/globals.h"
#include "plugin/lock.h"
#include "plugin/locked_steps.h"
#include "plugin/slots.h"

using namespace kovask;

KOVASK_EXPORT void KOVASK_CALL PointCompo(Slot record) { writeGeometry(pointerSlot(record)); }

// Fills in a whole component, geometry as well as name and flag, and answers 1. Both writes happen
// under one hold of the lock, so no other export that takes it runs between them.
KOVASK_EXPORT std::uint8_t KOVASK_CALL MakeCompo(Slot, Slot componentIndex, Slot components, Slot, Slot, Slot,
                                                 Slot language) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        const PluginLockGuard lock(frame);
        CurrentLanguage.store(low16(language), std::memory_order_relaxed);
        // kSize is the stride from one record to the next, 6680 bytes.
        const CountedArray array = CountedArray::byReference(pointerSlot(components), component_record::kSize);
        // The index is checked here, before the record is touched; the language has already been
        // stored by then.
        std::byte* record = array.at(low16(componentIndex));
        writeGeometry(record);
        writeNameAndFlag(record);
        return std::uint8_t{1};
    });
}

// Writes name and flag only and leaves the geometry as it is. The array is the fourth slot here,
// the third in MakeCompo. No guard is taken in this body because renameStep takes its own.
KOVASK_EXPORT std::uint8_t KOVASK_CALL ChangeCompo(Slot, Slot componentIndex, Slot, Slot components, Slot, Slot,
                                                   Slot language) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        return renameStep(frame, low16(componentIndex), pointerSlot(components), low16(language));
    });
}

// ChangeCompo with the language last stored, read before the lock is taken.
KOVASK_EXPORT std::uint8_t KOVASK_CALL NumChgCompo(Slot, Slot componentIndex, Slot, Slot components, Slot, Slot, Slot,
                                                   Slot, Slot) {
    // renameStep stores this value again once it has the lock, so it replaces a language stored
    // while this call waited.
    const std::uint16_t language = CurrentLanguage.load(std::memory_order_relaxed);
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        return renameStep(frame, low16(componentIndex), pointerSlot(components), language);
    });
}
