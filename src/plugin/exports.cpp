// Entry points of the frame: attach, identity and the two fixed answers.
#include "platform/abi.h"
#include "plugin/attach.h"
#include "plugin/boundary.h"
#include "plugin/identity.h"
#include "plugin/lock.h"
#include "plugin/slots.h"

using namespace kovask;

// The language and the table pointer are decoded in place: only the low 16 bits of the language
// slot count, whatever the rest holds.
KOVASK_EXPORT void KOVASK_CALL PElectro(Slot applicationWindow, Slot hostWindow, Slot language, Slot libraryTable,
                                        Slot /*ignored*/) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const PluginLockGuard lock(frame);
        attachToHost(applicationWindow, hostWindow, low16(language), pointerSlot(libraryTable));
    });
}

KOVASK_EXPORT void KOVASK_CALL Identity(Slot b1, Slot m1, Slot b2, Slot m2, Slot b3, Slot m3, Slot b4, Slot m4, Slot b5,
                                        Slot m5) {
    // The slots arrive interleaved, each buffer followed by its maximum. Split into two arrays,
    // one index picks the buffer, its maximum and the matching kIdentity entry.
    const Slot buffers[5] = {b1, b2, b3, b4, b5};
    const Slot maxima[5] = {m1, m2, m3, m4, m5};
    for (std::size_t pair = 0; pair < 5; ++pair) {
        // A buffer needs one byte more than its maximum, for the length byte: the 20-character
        // description with maximum 20 fills 21 bytes.
        writeIdentityString(pair, static_cast<std::uint8_t*>(pointerSlot(buffers[pair])), low32(maxima[pair]));
    }
}

KOVASK_EXPORT std::uint16_t KOVASK_CALL GetTypOp() { return 2; }

KOVASK_EXPORT std::int32_t KOVASK_CALL RInCompo(Slot, Slot, Slot, Slot) { return 15; }
