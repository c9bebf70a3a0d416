/*
 * Turns one component into elements, driven by a parameter vector that is either the host's own or
 * built here from the component's record. Both sources end in the same vector type, so the steps
 * after it do not differ: entry 0 selects the kind's row, and one expansion context carries slot
 * and counter through the work. The slot goes back to the host last.
 */
#include "model/init_par.h"

#include <optional>

#include "base/extended.h"
#include "kinds/kinds.h"
#include "model/expansion.h"
#include "model/families.h"
#include "model/float_bits.h"
#include "plugin/channel.h"
#include "records/component_record.h"
#include "text/local_text.h"
#include "valuelib/value_library.h"

namespace kovask {
namespace {

using BuiltVector = std::array<std::uint64_t, ParameterVector::kBuiltEntries>;

// Entry 0 the component's kind, entries 1-20 its twenty parameter texts read by the
// value-text library; 0.0 where a text yields no number. A text that yields a number is
// read a second time and the second result kept.
void buildVector(const void* record, StrVumToFloatFn toFloat, BuiltVector& vector) {
    vector[0] = bitsOf(static_cast<double>(recordKind(record)));
    for (std::size_t i = 0; i < component_record::kParamTextCount; ++i) {
        char16_t text[component_record::kParamTextUnits + 1];
        copyParamText(record, i, text);
        if (!extendedNumber(toFloat(text))) {
            // All bits zero is the double 0.0.
            vector[i + 1] = 0;
            continue;
        }
        const auto value = extendedNumber(toFloat(text));
        // The first reading only decides whether there is a number; should the second yield none,
        // the entry is 0.0 as well.
        vector[i + 1] = value ? bitsOf(narrowToDouble(*value)) : 0;
    }
}

// The kind whose number equals PTPa[0] under IEEE equality; none for a NaN.
const ComponentKindRow* dispatchKind(std::uint64_t entry0) {
    // Tested on the bits, before the cast below makes a double that a signalling NaN could trap
    // on.
    if (isNaNBits(entry0)) return nullptr;
    const auto kind = std::bit_cast<double>(entry0);
    for (std::uint32_t k = 0; k < kKindCount; ++k) {
        // An entry of 2.0 matches k = 2, 2.5 matches no row, and -0.0 compares equal to 0.
        if (kind == static_cast<double>(k)) return componentKind(k);
    }
    return nullptr;
}

}  // namespace

std::uint8_t expandComponent(const ExpansionRequest& request, ArrayReference& givenReference) {
    const StrVumToFloatFn toFloat = findStrVumToFloat();
    // Required even when the host passes its own vector, which needs no text read.
    if (toFloat == nullptr) {
        reportToHost(kReportNoStrVumToFloatExpand);
        return 0;
    }
    BuiltVector built{};
    std::optional<ParameterVector> ptpa;
    if (request.useGiven) {
        if (request.given.isNull()) {
            reportToHost(kReportEmptyVector);
            return 0;
        }
        ptpa.emplace(request.given);
    } else {
        givenReference.drop();
        const CountedArray components = CountedArray::byReference(request.components, component_record::kSize);
        buildVector(components.at(request.componentIndex), toFloat, built);
        ptpa.emplace(built);
    }
    // Reached only past the early returns, so a refused call does not get this far.
    rememberLanguage(request.language);

    const CountedArray elements = CountedArray::byReference(request.elements, element_record::kSize);
    ExpansionContext context(elements, loadField<std::uint16_t>(request.slot, 0), request.counter,
                             request.componentIndex, *ptpa);
    context.startFirstElement();
    if (const ComponentKindRow* const row = dispatchKind(ptpa->bits(0))) {
        // The family expansion runs only when the single run returns false.
        if (!context.expandInOneRun(*row)) expandFamily(context, *row);
    }
    storeField<std::uint16_t>(request.slot, 0, context.slot());
    // An entry 0 that matches no kind also ends here, with the first element started.
    return 1;
}

}  // namespace kovask
