// The entry point of the position control. The host copies the whole record onto the
// stack; the callee removes 6688 bytes.
#include "control/control.h"
#include "platform/abi.h"
#include "plugin/boundary.h"
#include "plugin/slots.h"
#include "records/component_record.h"

using namespace kovask;

KOVASK_EXPORT std::int32_t KOVASK_CALL TypeCompoVisual(ComponentRecordBytes record, Slot descriptor, Slot) {
    return callBoundary<std::int32_t>(
        [&](platform::UnwindFrame&) { return describeControl(record.bytes, pointerSlot(descriptor)); });
}
