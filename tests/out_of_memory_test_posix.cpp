// An allocation that fails inside an export: natively the plug-in's operator new can be
// made to fail on any one allocation of a call. Each such failure reaches the caller as
// the no-memory error, with the lock free and nothing written but what the successful
// call writes too. The text exports copy their texts straight into the host's memory and
// take nothing from the heap: an exhausted heap leaves their calls as they are.
#include <gtest/gtest.h>

#include <memory>

#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/plugin_heap.h"

using namespace hostsim;

namespace {

// One call of an export on host memory of its own. The exports left out allocate
// nothing (MakeCompo, ChangeCompo, InitParCompo) or only in the native bitmap stand-in.
struct Call {
    std::function<void()> run;
    std::vector<std::shared_ptr<GuardedBlock>> blocks;
    std::vector<bool> isText;  // per block: a host text buffer

    GuardedBlock& block(std::size_t size, bool text = false) {
        isText.push_back(text);
        return *blocks.emplace_back(std::make_shared<GuardedBlock>(size));
    }
    // Every byte the call may write, block by block.
    [[nodiscard]] std::vector<std::vector<std::byte>> state() const {
        std::vector<std::vector<std::byte>> all;
        for (const auto& b : blocks) all.push_back(b->snapshot());
        return all;
    }
};

using Prepare = std::function<void(Call&)>;

struct Scenario {
    const char* name;
    Prepare prepare;
    // What the export's contract takes from the heap: PrintCompo its block, CtlValCompo its
    // work area; the text exports nothing at all.
    bool allocates;
};

std::vector<Scenario> scenarios() {
    const auto& api = plugin().api();
    const auto text = [](Call& c, std::size_t units) -> GuardedBlock& {
        GuardedBlock& b = c.block(units * 2, true);
        b.fill(std::byte{0xA5});
        return b;
    };
    return {
        {"GetCompo",
         [&api, text](Call& c) {
             const Slot buffer = text(c, 400).address();
             c.run = [&api, buffer] { api.GetCompo(buffer, 400, 12, 0); };
         },
         false},
        {"GetValCompo",
         [&api, text](Call& c) {
             const Slot buffer = text(c, 200).address();
             c.run = [&api, buffer] { api.GetValCompo(buffer, 200, 4, 7); };
         },
         false},
        {"CtlValCompo",
         [&api](Call& c) {
             GuardedBlock& b = c.block(64 * 2, true);
             const std::u16string values = u"0;12 V;x;";
             std::memcpy(b.data(), values.c_str(), (values.size() + 1) * 2);
             c.run = [&api, buffer = b.address()] { api.CtlValCompo(buffer, 64, 4, 9, 0, 0, 0); };
         },
         true},
        {"CtlValCompo, a list longer than its room on the stack",
         [&api](Call& c) {
             std::u16string values = u"9;12 V;x;";
             while (values.size() < 1500) values += u"abc;";
             GuardedBlock& b = c.block((values.size() + 1) * 2, true);
             std::memcpy(b.data(), values.c_str(), (values.size() + 1) * 2);
             const auto capacity = static_cast<Slot>(values.size() + 1);
             c.run = [&api, buffer = b.address(), capacity] { api.CtlValCompo(buffer, capacity, 4, 9, 0, 0, 0); };
         },
         true},
        {"PrintCompo",
         [&api, text](Call& c) {
             const Slot buffer = text(c, 100).address();
             const Slot first = c.block(10).address();
             const Slot second = c.block(10).address();
             const Slot end = c.block(1).address();
             c.run = [=, &api] { api.PrintCompo(0, buffer, 100, 2, 9, 0, first, second, end, 0); };
         },
         true},
        {"TypeCompoVisual",
         [&api](Call& c) {
             const Slot descriptor = c.block(99).address();
             c.run = [&api, descriptor] {
                 RecordByValue record{};
                 write<std::uint16_t>(record.bytes, record::kKind, 4);
                 record::setParamText(record.bytes, 0, u"3");
                 api.TypeCompoVisual(record, descriptor, 0);
             };
         },
         false},
    };
}

// What a call writes, and how many allocations it makes, when none fails.
struct Unfailed {
    std::vector<std::vector<std::byte>> written;
    std::uint32_t allocations = 0;
};

Unfailed callUnfailed(const Scenario& s) {
    Call c;
    s.prepare(c);
    const std::uint32_t before = plugin_heap::allocationsMade();
    c.run();
    return {.written = c.state(), .allocations = plugin_heap::allocationsMade() - before};
}

// Each of the call's allocations failing in turn: the no-memory error, the lock free, and
// in each block only what the unfailed call writes too, or nothing.
void failEachAllocation(const Scenario& s, const Unfailed& unfailed) {
    for (std::uint32_t nth = 1; nth <= unfailed.allocations; ++nth) {
        Call c;
        s.prepare(c);
        const auto untouched = c.state();
        plugin_heap::failAllocation(nth);
        EXPECT_EQ(catchRaised(c.run), kNoMemoryError) << s.name << ", allocation " << nth;
        plugin_heap::failAllocation(0);
        const auto after = c.state();
        for (std::size_t b = 0; b < after.size(); ++b) {
            EXPECT_TRUE(leftByAStoppedCall(after[b], untouched[b], unfailed.written[b], c.isText[b]))
                << s.name << ", allocation " << nth << ": block " << b << " holds what no call writes";
        }
        ASSERT_TRUE(lockIsFree()) << s.name << ", allocation " << nth;
    }
}

// With the heap's first allocation failing, the call raises nothing and writes what it
// writes with a heap to spare.
void runOnAnExhaustedHeap(const Scenario& s, const Unfailed& unfailed) {
    Call c;
    s.prepare(c);
    plugin_heap::failAllocation(1);
    EXPECT_EQ(catchRaised(c.run), std::nullopt) << s.name;
    plugin_heap::failAllocation(0);
    EXPECT_EQ(c.state(), unfailed.written) << s.name;
    EXPECT_TRUE(lockIsFree()) << s.name;
}

class OutOfMemory : public AttachedPlugin {};

}  // namespace

TEST_F(OutOfMemory, EveryFailedAllocationIsTheNoMemoryErrorWithTheLockFreeAndNothingElseWritten) {
    for (const Scenario& s : scenarios()) {
        if (!s.allocates) continue;
        const Unfailed unfailed = callUnfailed(s);
        EXPECT_GT(unfailed.allocations, 0u) << s.name << " allocates nothing the hook sees";
        failEachAllocation(s, unfailed);
    }
}

TEST_F(OutOfMemory, TheTextExportsTakeNothingAndRunOnAnExhaustedHeapAsOnAnyOther) {
    for (const Scenario& s : scenarios()) {
        if (s.allocates) continue;
        const Unfailed unfailed = callUnfailed(s);
        EXPECT_EQ(unfailed.allocations, 0u) << s.name << " takes from the heap";
        runOnAnExhaustedHeap(s, unfailed);
    }
}
