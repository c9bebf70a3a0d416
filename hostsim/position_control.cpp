/*
 * Calls TypeCompoVisual on a record of kind 4 and reads the label only afterwards, from the
 * guarded block whose address the call was given.
 */
#include "hostsim/position_control.h"

#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"

namespace hostsim {

PositionControl positionControl(const Exports& api) {
    RecordByValue record{};
    write<std::uint16_t>(record.bytes, record::kKind, 4);
    GuardedBlock block(descriptor::kSize);
    PositionControl control;
    control.type = api.TypeCompoVisual(record, block.address(), 0);
    control.label = descriptor::label(block.data());
    return control;
}

}  // namespace hostsim
