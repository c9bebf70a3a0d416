// Entry points of the parameters: the schema and the checking of typed values.
#include "params/schema.h"
#include "params/validation.h"
#include "platform/abi.h"
#include "plugin/boundary.h"
#include "plugin/lock.h"
#include "plugin/slots.h"
#include "text/local_text.h"

using namespace kovask;

// The language is remembered before the schema is written, because its labels and units are looked
// up in the current language.
KOVASK_EXPORT void KOVASK_CALL GetValCompo(Slot buffer, Slot capacity, Slot kind, Slot language) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const PluginLockGuard lock(frame);
        rememberLanguage(low16(language));
        writeSchema(static_cast<char16_t*>(pointerSlot(buffer)), signed32(capacity), low32(kind));
    });
}

// The three unnamed slots are not read, but under __stdcall the callee pops its arguments, so the
// signature must keep all seven. The language is handed on, since the check remembers it only once
// both library functions are found.
KOVASK_EXPORT void KOVASK_CALL CtlValCompo(Slot buffer, Slot capacity, Slot kind, Slot language, Slot, Slot, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const PluginLockGuard lock(frame);
        checkParameterValues(frame, static_cast<char16_t*>(pointerSlot(buffer)), signed32(capacity), low32(kind),
                             low16(language));
    });
}
