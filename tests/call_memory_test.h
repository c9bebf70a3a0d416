// The host's side of a call that an exception leaves, shared by the common cases and the
// Windows-only ones: the call's host memory, the way out it takes, and the fixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"

namespace call_memory_test {

// What heap in use may grow by over all the calls: a block the C++ runtime keeps from the
// first error it raises, never a work area (10000 bytes) or the listing's block.
inline constexpr std::int64_t kSlack = 4096;

// The host memory of one call, block by block, and the call itself.
struct HostCall : hostsim::CallBlocks {
    std::function<void()> run;
};

// A call that an exception of the host's leaves. `prepare` sets it up on host memory of its
// own; with `faulting` false it sets up the same call with every page writable, which
// shows what the whole call writes.
struct Leaving {
    const char* what;
    const char* library;  // the value-text library in the host's table
    std::uint32_t raised;
    std::function<void(HostCall&, bool faulting)> prepare;
    bool writesBeforeItRaises = false;
};

// CtlValCompo on `values` for `kind`, the list in a host buffer of its own, on a read-only
// page when `readOnly`.
inline void valueList(HostCall& c, const std::u16string& values, std::uint32_t kind, bool readOnly = false) {
    hostsim::GuardedBlock& buffer = c.block((values.size() + 1) * 2);
    std::memcpy(buffer.data(), values.c_str(), (values.size() + 1) * 2);
    if (readOnly) buffer.makeReadOnly();
    const auto capacity = static_cast<hostsim::Slot>(values.size() + 1);
    c.run = [address = buffer.address(), capacity, kind] {
        hostsim::plugin().api().CtlValCompo(address, capacity, kind, 9, 0, 0, 0);
    };
}

// A host window for the reports, and the value-text library of a case attached by name.
class CallMemory : public ::testing::Test {
protected:
    void attach(const char* library) {
        const hostsim::LibraryTable table({{u"pelmorad.dll", hostsim::plugin().loadValueLibrary(library)}});
        hostsim::plugin().api().PElectro(0, window.handle(), 9, table.reference(), 0);
    }
    void TearDown() override { hostsim::detachWindow(); }

    hostsim::HostWindow window;
};

// The calls a processor fault leaves, each with a host pointer on a read-only page: under
// Windows, where the host catches the access violation, CtlValCompo on `longList` and
// PrintCompo with each of its pointers; natively none, since the fault would end the process.
std::vector<Leaving> processorFaultCalls(const std::u16string& longList);

}  // namespace call_memory_test
