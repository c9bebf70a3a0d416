// The calls that a processor fault leaves, which only Windows hands to the host: a host
// pointer of CtlValCompo or PrintCompo on a read-only page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/plugin_heap.h"
#include "tests/call_memory_test.h"

using namespace hostsim;
using call_memory_test::CallMemory;
using call_memory_test::HostCall;
using call_memory_test::kSlack;
using call_memory_test::Leaving;
using call_memory_test::valueList;

namespace {

// PrintCompo of `line` with one of its four host pointers (0 the text, 1 and 2 the
// numbers, 3 the end flag) on a read-only page, or none (-1).
void listingLine(HostCall& c, std::int32_t line, int readOnly) {
    const std::size_t sizes[] = {100 * 2, 10, 10, 1};
    Slot at[4] = {};
    for (int i = 0; i < 4; ++i) {
        GuardedBlock& b = c.block(sizes[i]);
        if (i == readOnly) b.makeReadOnly();
        at[i] = b.address();
    }
    c.run = [=] { plugin().api().PrintCompo(0, at[0], 100, line, 9, 0, at[1], at[2], at[3], 0); };
}

}  // namespace

std::vector<Leaving> call_memory_test::processorFaultCalls(const std::u16string& longList) {
    std::vector<Leaving> calls;
    constexpr std::uint32_t kAccessViolation = 0xC0000005;
    calls.push_back({"CtlValCompo, the list on a read-only page", "pelmorad", kAccessViolation,
                     [=](HostCall& c, bool faulting) { valueList(c, longList, 4, faulting); }});
    const char* const pointers[] = {"PrintCompo, Buffer on a read-only page", "PrintCompo, FirstNumber read-only",
                                    "PrintCompo, SecondNumber read-only", "PrintCompo, EndFlag read-only"};
    for (int p = 0; p < 4; ++p) {
        calls.push_back({pointers[p], "pelmorad", kAccessViolation,
                         [p](HostCall& c, bool faulting) { listingLine(c, 1, faulting ? p : -1); }, true});
    }
    calls.push_back({"PrintCompo past the end, EndFlag read-only", "pelmorad", kAccessViolation,
                     [](HostCall& c, bool faulting) { listingLine(c, 10, faulting ? 3 : -1); }, true});
    return calls;
}

TEST_F(CallMemory, PrintCompoHasGivenItsBlockBackBeforeItCopiesTheLine) {
    // With the text buffer read-only the copy of the line faults; the host looks at the heap
    // before anything of the call is unwound.
    attach("pelmorad");
    HostCall c;
    listingLine(c, 1, 0);
    (void)catchRaised(c.run);
    const std::int64_t before = *plugin_heap::bytesInUse();
    std::int64_t heldAtTheFault = -1;
    EXPECT_EQ(catchRaised(c.run, [&](std::uint32_t) { heldAtTheFault = *plugin_heap::bytesInUse() - before; }),
              0xC0000005u);
    EXPECT_GE(heldAtTheFault, 0) << "the host saw no fault";
    EXPECT_LE(heldAtTheFault, kSlack) << "bytes the call held when it copied the line";
}
