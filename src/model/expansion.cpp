/*
 * Steps through the host's element array for one component, keeping the slot in the context and
 * the counter in the host's memory.
 */
#include "model/expansion.h"

#include "base/checked.h"

namespace kovask {

std::uint16_t ExpansionContext::counter() const { return loadField<std::uint16_t>(counter_, 0); }

void ExpansionContext::setCounter(std::uint16_t value) const { storeField<std::uint16_t>(counter_, 0, value); }

void ExpansionContext::clearCurrent() const { ElementView(elements_.at(slot_)).clearValues(); }

void ExpansionContext::startFirstElement() {
    clearCurrent();
    setCounter(checkedNext16(counter()));
}

void ExpansionContext::NextElement() {
    // The slot moves first, so clearCurrent empties the new element: slot 2 and counter 7 become
    // slot 3 and counter 8.
    slot_ = checkedNext16(slot_);
    setCounter(checkedNext16(counter()));
    clearCurrent();
}

ElementView ExpansionContext::writeElement(std::uint16_t type) const {
    const ElementView element(elements_.at(slot_));
    element.writeCommon(type, componentIndex_, counter());
    return element;
}

}  // namespace kovask
