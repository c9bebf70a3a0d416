// The expansion's two contexts: the element by element one, which checks every slot, step and
// entry as it goes, and the one run of a component whose checks all passed beforehand.
#include "model/expansion.h"

#include "base/checked.h"
#include "model/families.h"

namespace kovask {
namespace {

// The context of a component written in one run: the slots, the counter's steps and the
// entries of PTPa were checked beforehand, so a step is a move to the next record and the
// next number, and each field is written once. The host's counter is written at the end.
class OneRun {
public:
    OneRun(std::byte* first, std::uint16_t number, std::uint16_t componentIndex, ParameterRun parameters)
        : element_(first), number_(number), componentIndex_(componentIndex), parameters_(parameters) {}

    [[nodiscard]] std::uint16_t counter() const { return number_; }
    [[nodiscard]] const ParameterRun& parameters() const { return parameters_; }

    void NextElement() {
        element_ += element_record::kSize;
        ++number_;
    }

    // The common fields, and 0.0 in the values past those every family sets (State to
    // MaxCurrent); PositionNumber, which only a rotary contact sets, is cleared first.
    [[nodiscard]] ElementView writeElement(std::uint16_t type) const {
        const ElementView element(element_);
        element.writeCommon(type, componentIndex_, number_);
        element.clearValuesFrom(static_cast<std::size_t>(ElementValue::PositionNumber));
        return element;
    }

private:
    std::byte* element_;
    std::uint16_t number_;
    std::uint16_t componentIndex_;
    ParameterRun parameters_;
};

}  // namespace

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

bool ExpansionContext::expandInOneRun(const ComponentKindRow& row) {
    const FamilyReach reach = reachOf(row);
    const std::uint16_t first = counter();
    // The slot and the counter both step once per element after the first.
    const std::uint32_t steps = reach.elements - 1;
    if (steps > UINT16_MAX - std::uint32_t{slot_} || steps > UINT16_MAX - std::uint32_t{first}) return false;
    std::byte* const records = elements_.run(slot_, reach.elements);
    const std::optional<ParameterRun> entries = parameters_.run(reach.entries);
    if (records == nullptr || !entries) return false;
    OneRun run(records, first, componentIndex_, *entries);
    expandFamily(run, row);
    slot_ = static_cast<std::uint16_t>(slot_ + steps);
    setCounter(static_cast<std::uint16_t>(first + steps));
    return true;
}

}  // namespace kovask
