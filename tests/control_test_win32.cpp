// The position control's call as the host makes it under Windows: the callee removes its
// slots, whatever their number.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "hostsim/fixture.h"
#include "tests/control_test.h"

using namespace hostsim;
using control_test::Descriptor;
using control_test::recordOf;

TEST(Control, TheCalleeRemovesTheWholeRecordAndBothSlots) {
    // 6680 bytes of record, the descriptor address and the ignored slot: 6688 bytes, which
    // the call must take off the stack, leaving the callee-saved registers as they were.
    const RecordByValue record = recordOf(5, u"");
    std::vector<std::uint32_t> slots(sizeof(record.bytes) / 4);
    std::memcpy(slots.data(), record.bytes, sizeof(record.bytes));
    const Descriptor d;
    slots.push_back(static_cast<std::uint32_t>(d.block.address()));
    slots.push_back(0x12345678);
    ASSERT_EQ(slots.size() * 4, 6688u);
    std::uint32_t problems = ~0u;
    const std::uint32_t result = detail::kovask_invoke_stdcall(plugin().procedure("TypeCompoVisual"), slots.data(),
                                                               static_cast<std::uint32_t>(slots.size()), &problems);
    EXPECT_EQ(problems, 0u) << "1 ebx, 2 esi, 4 edi, 8 esp, 16 mark, 32 ebp";
    EXPECT_EQ(result, 3u);
    EXPECT_EQ(d.real(8), 6.0);
}
