// One call of every export with arguments that any library of this host accepts (for
// every item where an export takes one), on host memory of the sweep's own: what the
// checks of the calling convention watch, and the checks of what the calls answer.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {

// What an export answered, where it answers anything.
using SweepResult = std::optional<std::uint32_t>;

struct SweepCall {
    const char* name;  // the export
    std::string what;  // the export and its inputs
    std::function<SweepResult()> call;
    bool boolean = false;  // the result is a one-byte Boolean
};

// One argument a sweep's call passes otherwise than the sweep does: argument `argument`
// (counted from 1) of the call's export becomes `slot`.
struct Dressing {
    int argument = 0;
    hostsim::Slot slot = 0;
};

class Sweep {
public:
    Sweep(LibraryHost& host, const Inputs& inputs);
    [[nodiscard]] const std::vector<SweepCall>& calls() const { return calls_; }

    // The argument the calls from here on pass in place of their own (none: their own);
    // whether a call passed it since.
    void dress(std::optional<Dressing> dressing) const {
        dressing_ = dressing;
        dressed_ = false;
    }
    [[nodiscard]] bool dressed() const { return dressed_; }

    // Every byte of the sweep's host memory set to `value` (the arrays' count words kept),
    // and that memory block by block, named: all but the bitmap variable, which holds a
    // new handle each time a bitmap is not given back.
    void fill(std::byte value) const;
    [[nodiscard]] std::vector<std::pair<const char*, std::vector<std::byte>>> memory() const;

private:
    template <class Call>
    void add(const char* name, const std::string& inputs, Call call, bool boolean = false) {
        calls_.push_back({name, name + inputs, std::move(call), boolean});
    }
    void addItem(LibraryHost& host, std::uint32_t kind);
    // Argument `argument` of the call being made: the dressing's slot when it names that
    // argument, `own` otherwise.
    [[nodiscard]] hostsim::Slot arg(int argument, hostsim::Slot own) const;

    hostsim::TextBuffer text_{5000};
    hostsim::GuardedBlock numbers_{21};  // two 10-byte numbers and the end flag of the listing
    hostsim::GuardedBlock identity_{5 * 256};
    hostsim::GuardedBlock handle_{sizeof(hostsim::Slot)};
    hostsim::GuardedBlock descriptor_{hostsim::descriptor::kSize};
    hostsim::GuardedBlock slot_{2};
    hostsim::GuardedBlock counter_{2};
    hostsim::HostArray components_{hostsim::record::kSize, 1};
    hostsim::HostArray elements_{hostsim::element::kSize, 64};
    std::vector<SweepCall> calls_;
    mutable std::optional<Dressing> dressing_;
    mutable bool dressed_ = false;
};

}  // namespace refhost::validate
