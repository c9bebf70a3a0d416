// Entry points of the palette: catalogue, bitmaps and the listing.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <memory_resource>

#include "base/checked.h"
#include "base/host_memory.h"
#include "base/host_text.h"
#include "base/x87.h"
#include "catalogue/catalogue.h"
#include "catalogue/component_record.h"
#include "catalogue/geometry.h"
#include "platform/abi.h"
#include "plugin/boundary.h"
#include "plugin/globals.h"
#include "plugin/lock.h"
#include "plugin/locked_steps.h"
#include "plugin/slots.h"

using namespace kovask;

KOVASK_EXPORT void KOVASK_CALL GetCompo(Slot buffer, Slot capacity, Slot language, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        catalogueStep(frame, static_cast<char16_t*>(pointerSlot(buffer)), signed32(capacity), low16(language));
    });
}

KOVASK_EXPORT void KOVASK_CALL ImagCompo(Slot entryIndex, Slot bitmapHandle, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame&) {
        storeField<std::uintptr_t>(pointerSlot(bitmapHandle), 0, paletteBitmap(signed32(entryIndex)));
    });
}

KOVASK_EXPORT void KOVASK_CALL DonneCompo(Slot bitmapHandle, Slot record, Slot withPoints) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const PluginLockGuard lock(frame);
        void* component = pointerSlot(record);
        storeField<std::uintptr_t>(pointerSlot(bitmapHandle), 0, symbolBitmap(recordKind(component)));
        if (lowByte(withPoints) != 0) writeGeometry(component);
    });
}

KOVASK_EXPORT void KOVASK_CALL SupImage(Slot bitmapHandle) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const PluginLockGuard lock(frame);
        void* variable = pointerSlot(bitmapHandle);
        platform::deleteBitmap(loadField<std::uintptr_t>(variable, 0));
        storeField<std::uintptr_t>(variable, 0, 0);
    });
}

namespace {
// The block the catalogue is written into: the size GetCompo is given for it.
constexpr std::int32_t kScratchUnits = 300000;
}  // namespace

// One line of the listing per call: the page and item lines, then the identity line, then
// the end flag. Holds PluginLock only while the catalogue is written. The block is taken
// and the listing built at every call; the listing refers into the block, which is
// given back when the call ends, on every path.
KOVASK_EXPORT std::uint8_t KOVASK_CALL PrintCompo(Slot, Slot buffer, Slot capacity, Slot lineIndex, Slot language, Slot,
                                                  Slot firstNumber, Slot secondNumber, Slot endFlag, Slot) {
    CurrentLanguage.store(low16(language), std::memory_order_relaxed);
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        const auto block = std::make_unique_for_overwrite<char16_t[]>(kScratchUnits);
        catalogueStep(frame, block.get(), kScratchUnits, CurrentLanguage.load(std::memory_order_relaxed));
        // The listing of this catalogue fits on the stack; a longer one would go on to the heap.
        alignas(std::max_align_t) std::byte room[256];
        std::pmr::monotonic_buffer_resource arena(room, sizeof room);
        std::pmr::vector<std::u16string_view> entries(&arena);
        listingEntries(block.get(), kScratchUnits, entries);
        const auto count = static_cast<std::int32_t>(entries.size());
        const std::int32_t line = signed32(lineIndex);
        auto* text = static_cast<char16_t*>(pointerSlot(buffer));
        const auto writeLine = [&](std::initializer_list<std::u16string_view> pieces, const auto& first) {
            HostTextWriter writer(text, signed32(capacity));
            for (const std::u16string_view piece : pieces) writer.append(piece);
            writeExtended(pointerSlot(firstNumber), first);
            writeExtended(pointerSlot(secondNumber), kExtendedMinusOne);
            storeField<std::uint8_t>(pointerSlot(endFlag), 0, 0);
        };
        if (line <= count - 1) {
            if (line < 0) throw ListIndexError();
            if (line == 0) {
                writeLine({kListingPrefix, entries[0], u":"}, kExtendedMinusOne);
            } else {
                writeLine({entries[static_cast<std::size_t>(line)]}, kExtendedZero);
            }
        } else if (line == count) {
            IdentityLineRoom identity;
            writeLine({identityLine(identity)}, kExtendedZero);
        } else {
            storeField<std::uint8_t>(pointerSlot(endFlag), 0, 1);
        }
        return std::uint8_t{0};
    });
}
