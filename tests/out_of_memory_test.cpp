// An allocation that fails inside an export: natively the plug-in's operator new can be
// made to fail on any one allocation of a call. Each such failure reaches the caller as
// the no-memory error, with the lock free and nothing written but what the successful
// call writes too.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <memory>

#include "fixture.h"
#include "plugin_heap.h"

using namespace host;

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

using Scenario = std::function<void(Call&)>;

std::vector<std::pair<const char*, Scenario>> scenarios() {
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
         }},
        {"GetValCompo",
         [&api, text](Call& c) {
             const Slot buffer = text(c, 200).address();
             c.run = [&api, buffer] { api.GetValCompo(buffer, 200, 4, 7); };
         }},
        {"CtlValCompo",
         [&api](Call& c) {
             GuardedBlock& b = c.block(64 * 2, true);
             const std::u16string values = u"0;12 V;x;";
             std::memcpy(b.data(), values.c_str(), (values.size() + 1) * 2);
             c.run = [&api, buffer = b.address()] { api.CtlValCompo(buffer, 64, 4, 9, 0, 0, 0); };
         }},
        {"PrintCompo",
         [&api, text](Call& c) {
             const Slot buffer = text(c, 100).address();
             const Slot first = c.block(10).address();
             const Slot second = c.block(10).address();
             const Slot end = c.block(1).address();
             c.run = [=, &api] { api.PrintCompo(0, buffer, 100, 2, 9, 0, first, second, end, 0); };
         }},
        {"TypeCompoVisual",
         [&api](Call& c) {
             const Slot descriptor = c.block(99).address();
             c.run = [&api, descriptor] {
                 RecordByValue record{};
                 write<std::uint16_t>(record.bytes, record::kKind, 4);
                 record::setParamText(record.bytes, 0, u"3");
                 api.TypeCompoVisual(record, descriptor, 0);
             };
         }},
    };
}

class OutOfMemory : public AttachedPlugin {};

}  // namespace

TEST_F(OutOfMemory, EveryFailedAllocationIsTheNoMemoryErrorWithTheLockFreeAndNothingElseWritten) {
    for (const auto& [name, scenario] : scenarios()) {
        // What the call writes, and how many allocations it makes, when none fails.
        std::vector<std::vector<std::byte>> written;
        std::uint32_t allocations = 0;
        {
            Call c;
            scenario(c);
            const std::uint32_t before = plugin_heap::allocationsMade();
            c.run();
            allocations = plugin_heap::allocationsMade() - before;
            written = c.state();
        }
        EXPECT_GT(allocations, 0u) << name << " allocates nothing the hook sees";
        for (std::uint32_t nth = 1; nth <= allocations; ++nth) {
            Call c;
            scenario(c);
            const auto untouched = c.state();
            plugin_heap::failAllocation(nth);
            EXPECT_EQ(catchRaised(c.run), kNoMemoryError) << name << ", allocation " << nth;
            plugin_heap::failAllocation(0);
            const auto after = c.state();
            for (std::size_t b = 0; b < after.size(); ++b) {
                EXPECT_TRUE(leftByAStoppedCall(after[b], untouched[b], written[b], c.isText[b]))
                    << name << ", allocation " << nth << ": block " << b << " holds what no call writes";
            }
            ASSERT_TRUE(lockIsFree()) << name << ", allocation " << nth;
        }
    }
}
#endif
