// One placed component and the host memory that InitParCompo writes: the component array
// with its record, the element array, the host's slot and its element counter.
#pragma once

#include <string_view>

#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/loader.h"

namespace hostsim {

struct ExpansionHost {
    // A component of `kind` with the parameter texts of the value list `paramTexts`,
    // elements from slot 0 with the counter at 0.
    explicit ExpansionHost(std::uint16_t kind, std::u16string_view paramTexts = {}, std::uint32_t elementCount = 12)
        : elements(element::kSize, elementCount) {
        write<std::uint16_t>(components.entry(0), record::kKind, kind);
        record::setParamTexts(components.entry(0), paramTexts);
        write<std::uint16_t>(slot.data(), 0, 0);
        write<std::uint16_t>(counter.data(), 0, 0);
    }

    // InitParCompo of component 0: on the vector at `parameters` when `useGiven`, else on
    // the one built from the record.
    std::uint8_t expand(Slot parameters = 0, bool useGiven = false, std::uint16_t language = 9) const {
        return plugin().api().InitParCompo(0, 0, slot.address(), components.reference(), elements.reference(), 0,
                                           counter.address(), 0, language, parameters, useGiven ? 1 : 0);
    }

    HostArray components{record::kSize, 1};
    HostArray elements;
    GuardedBlock slot{2};
    GuardedBlock counter{2};
};

}  // namespace hostsim
