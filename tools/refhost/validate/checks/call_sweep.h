// One call of every export with arguments that any library of this host accepts (for
// every item where an export takes one), on host memory of the sweep's own: what the
// checks of the calling convention watch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "refhost/host/library_host.h"
#include "refhost/validate/checks/check.h"

namespace refhost::validate {

struct SweepCall {
    std::string what;  // the export and its inputs
    std::function<void()> call;
};

class Sweep {
public:
    Sweep(LibraryHost& host, const Inputs& inputs);
    [[nodiscard]] const std::vector<SweepCall>& calls() const { return calls_; }

private:
    void add(std::string what, std::function<void()> call) { calls_.push_back({std::move(what), std::move(call)}); }
    void addItem(LibraryHost& host, std::uint32_t kind);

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
};

}  // namespace refhost::validate
