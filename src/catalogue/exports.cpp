// Entry points of the palette: catalogue, bitmaps and the listing.
#include "base/host_memory.h"
#include "catalogue/bitmaps.h"
#include "catalogue/catalogue.h"
#include "catalogue/listing.h"
#include "geometry/geometry.h"
#include "platform/abi.h"
#include "plugin/boundary.h"
#include "plugin/lock.h"
#include "plugin/slots.h"
#include "records/component_record.h"
#include "text/local_text.h"

using namespace kovask;

// The length that catalogueStep returns is dropped, so the host gets only the NUL-terminated text
// and must find its end itself.
KOVASK_EXPORT void KOVASK_CALL GetCompo(Slot buffer, Slot capacity, Slot language, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        catalogueStep(frame, static_cast<char16_t*>(pointerSlot(buffer)), signed32(capacity), low16(language));
    });
}

KOVASK_EXPORT void KOVASK_CALL ImagCompo(Slot entryIndex, Slot bitmapHandle, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame&) {
        // The bitmap is loaded before the store, so an index that overflows leaves the host's
        // variable unchanged. An entry without a bitmap stores 0.
        storeField<std::uintptr_t>(pointerSlot(bitmapHandle), 0, paletteBitmap(signed32(entryIndex)));
    });
}

KOVASK_EXPORT void KOVASK_CALL DonneCompo(Slot bitmapHandle, Slot record, Slot withPoints) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        // Taken before the record is read and held until the geometry is written, so the kind
        // lookup and the point update happen under one lock.
        const PluginLockGuard lock(frame);
        void* component = pointerSlot(record);
        storeField<std::uintptr_t>(pointerSlot(bitmapHandle), 0, symbolBitmap(recordKind(component)));
        // Only the low byte decides, so 0x100 counts as false. The handle is already stored by
        // now, and an error in writeGeometry does not take it back.
        if (lowByte(withPoints) != 0) writeGeometry(component);
    });
}

// Takes the address of the host's handle variable, not the handle itself, because the variable is
// cleared as well.
KOVASK_EXPORT void KOVASK_CALL SupImage(Slot bitmapHandle) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const PluginLockGuard lock(frame);
        void* variable = pointerSlot(bitmapHandle);
        platform::deleteBitmap(loadField<std::uintptr_t>(variable, 0));
        // Cleared only after the delete, so the host does not keep a handle to a bitmap that is
        // gone.
        storeField<std::uintptr_t>(variable, 0, 0);
    });
}

// One line of the listing per call. The language is stored before anything else, outside
// the lock, which the listing holds only while it writes the catalogue.
KOVASK_EXPORT std::uint8_t KOVASK_CALL PrintCompo(Slot, Slot buffer, Slot capacity, Slot lineIndex, Slot language, Slot,
                                                  Slot firstNumber, Slot secondNumber, Slot endFlag, Slot) {
    rememberLanguage(low16(language));
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        // No lock guard is created here; the frame is passed down so that the listing can take the
        // lock itself when it needs it.
        writeListingLine(frame, signed32(lineIndex),
                         {.text = static_cast<char16_t*>(pointerSlot(buffer)),
                          .capacity = signed32(capacity),
                          .firstNumber = pointerSlot(firstNumber),
                          .secondNumber = pointerSlot(secondNumber),
                          .endFlag = pointerSlot(endFlag)});
        // Every call that completes returns 0, whichever line was asked for; the text, both
        // numbers and the end flag travel through the host's pointers.
        return std::uint8_t{0};
    });
}
