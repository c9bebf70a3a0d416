// Expanding one placed component into elements for the host's solver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "base/counted_array.h"
#include "base/errors.h"
#include "base/host_memory.h"
#include "kinds/kinds.h"
#include "records/element_record.h"

namespace kovask {

// Entries 0 to n - 1 of a parameter vector, checked once as a whole: each is then read
// without a check of its own.
class ParameterRun {
public:
    explicit ParameterRun(const std::byte* first) : first_(first) {}
    [[nodiscard]] std::uint64_t bits(std::uint32_t index) const {
        return loadField<std::uint64_t>(first_, std::size_t{index} * sizeof(std::uint64_t));
    }

private:
    const std::byte* first_;
};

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

    // Entries 0 to n - 1 as one run, or nothing when the vector holds fewer.
    [[nodiscard]] std::optional<ParameterRun> run(std::uint32_t n) const {
        if (built_ != nullptr) {
            if (n == 0 || n > built_->size()) return std::nullopt;
            return ParameterRun(reinterpret_cast<const std::byte*>(built_->data()));
        }
        const std::byte* const first = host_.run(0, n);
        if (first == nullptr) return std::nullopt;
        return ParameterRun(first);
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

    // The whole component of `row` in one run, when every slot it fills, every step of
    // the counter and every entry of PTPa its family reads are in range: each field is
    // then written once, with no check of its own. False, with nothing written, when one
    // is not: the element by element path then raises at the same place with the same
    // writes before it.
    bool expandInOneRun(const ComponentKindRow& row);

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

}  // namespace kovask
