/*
 * Joins a kind's parameter rows into one text, with labels and units in the current language.
 */
#include "params/schema.h"

#include "base/host_text.h"
#include "kinds/kinds.h"
#include "text/local_text.h"

namespace kovask {

void writeSchema(char16_t* buffer, std::int32_t capacity, std::uint32_t kind) {
    const ComponentKindRow* const row = componentKind(kind);
    // Leaves before the writer exists, so nothing touches the host's buffer.
    if (row == nullptr) return;
    HostTextWriter writer(buffer, capacity);
    for (const ParameterRow& parameter : row->parameters) {
        writer.append(LocalText(parameter.labelText));
        writer.append(parameter.typeAndDefault);
        writer.append(LocalText(parameter.unitText));
    }
}

}  // namespace kovask
