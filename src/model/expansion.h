// Expanding one placed component into elements for the host's solver.
#pragma once

#include <array>
#include <cstdint>

#include "base/counted_array.h"
#include "base/errors.h"
#include "base/host_memory.h"
#include "kinds/kinds.h"
#include "records/element_record.h"

namespace kovask {

// PTPa: the numeric parameter vector, either built by the call or the host's own
// counted array of double. Entries are handed out as bits (see float_bits.h).
class ParameterVector {
public:
    static constexpr std::size_t kBuiltEntries = 21;

    explicit ParameterVector(const std::array<std::uint64_t, kBuiltEntries>& built)
        : built_(&built), host_(nullptr, 8) {}
    explicit ParameterVector(CountedArray host) : host_(host) {}

    // Entry `index`; past the end of a host vector is a range error. Inline: the families
    // read an entry for every value of every element, and out of line the calls cost a
    // twentieth of the expansion.
    [[nodiscard]] std::uint64_t bits(std::uint32_t index) const {
        if (built_ != nullptr) {
            if (index >= built_->size()) throw RangeError();
            return (*built_)[index];
        }
        return loadField<std::uint64_t>(host_.at(index), 0);
    }

private:
    const std::array<std::uint64_t, kBuiltEntries>* built_ = nullptr;
    CountedArray host_;
};

// The state of one InitParCompo call that the family expansions work on.
class ExpansionContext {
public:
    ExpansionContext(CountedArray elements, std::uint16_t slot, void* counter, std::uint16_t componentIndex,
                     const ParameterVector& parameters)
        : elements_(elements),
          slot_(slot),
          counter_(counter),
          componentIndex_(componentIndex),
          parameters_(parameters) {}

    // The first element: clear the host's slot and advance the host's counter.
    void startFirstElement();
    // The step between two elements of one component: the next slot, the next number,
    // the new slot's Values cleared.
    void NextElement();

    // The element in the current slot with its common fields written.
    [[nodiscard]] ElementView writeElement(std::uint16_t type) const;

    [[nodiscard]] std::uint16_t counter() const;
    [[nodiscard]] std::uint16_t slot() const { return slot_; }
    [[nodiscard]] const ParameterVector& parameters() const { return parameters_; }

private:
    void setCounter(std::uint16_t value) const;
    void clearCurrent() const;

    CountedArray elements_;
    std::uint16_t slot_;
    void* counter_;  // the host's unsigned 16-bit element counter, changed in place
    std::uint16_t componentIndex_;
    const ParameterVector& parameters_;
};

// The three families, each reading its facts (poles; contacts; circuits, positions and
// first common point) from the kind's row.
void ExpandChangeoverSwitch(ExpansionContext& context, const ComponentKindRow& row);
void ExpandDilSwitch(ExpansionContext& context, const ComponentKindRow& row);
void ExpandRotarySwitch(ExpansionContext& context, const ComponentKindRow& row);

}  // namespace kovask
