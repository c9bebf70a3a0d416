// One call of every export with arguments that any library of this host accepts (for
// every item where an export takes one), on host memory of the sweep's own: what the
// checks of the calling convention watch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hostsim/host_blocks.h"
#include "refhost/host/library_host.h"
#include "refhost/validate/check.h"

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

    host::TextBuffer text_{5000};
    host::GuardedBlock numbers_{21};  // two 10-byte numbers and the end flag of the listing
    host::GuardedBlock identity_{5 * 256};
    host::GuardedBlock handle_{sizeof(host::Slot)};
    host::GuardedBlock descriptor_{host::descriptor::kSize};
    host::GuardedBlock slot_{2};
    host::GuardedBlock counter_{2};
    host::HostArray components_{host::record::kSize, 1};
    host::HostArray elements_{host::element::kSize, 64};
    std::vector<SweepCall> calls_;
};

}  // namespace refhost::validate
