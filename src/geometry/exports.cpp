// Entry points that place and rename components.
#include "geometry/geometry.h"
#include "geometry/placing.h"
#include "platform/abi.h"
#include "plugin/boundary.h"
#include "plugin/slots.h"
#include "text/local_text.h"

using namespace kovask;

// Runs outside callBoundary and takes no lock: the work is confined to the caller's record and the
// constant kinds table.
KOVASK_EXPORT void KOVASK_CALL PointCompo(Slot record) { writeGeometry(pointerSlot(record)); }

// Lays out the symbol before naming it and answers 1. The unnamed slots still hold their places in
// the argument list: the array is the third slot here but the fourth in ChangeCompo.
KOVASK_EXPORT std::uint8_t KOVASK_CALL MakeCompo(Slot, Slot componentIndex, Slot components, Slot, Slot, Slot,
                                                 Slot language) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        placeAndName(frame, low16(componentIndex), pointerSlot(components), low16(language), Placing::WithGeometry);
        return std::uint8_t{1};
    });
}

// Keeps the record's size and points as they are, rewriting just the name and flag, and answers 0
// where MakeCompo answers 1.
KOVASK_EXPORT std::uint8_t KOVASK_CALL ChangeCompo(Slot, Slot componentIndex, Slot, Slot components, Slot, Slot,
                                                   Slot language) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        placeAndName(frame, low16(componentIndex), pointerSlot(components), low16(language), Placing::NameOnly);
        return std::uint8_t{0};
    });
}

// ChangeCompo with the language last stored, read before the lock is taken; its answer
// is ChangeCompo's.
KOVASK_EXPORT std::uint8_t KOVASK_CALL NumChgCompo(Slot, Slot componentIndex, Slot, Slot components, Slot, Slot, Slot,
                                                   Slot, Slot) {
    // placeAndName stores this value again under the lock.
    const std::uint16_t language = rememberedLanguage();
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        placeAndName(frame, low16(componentIndex), pointerSlot(components), language, Placing::NameOnly);
        return std::uint8_t{0};
    });
}
