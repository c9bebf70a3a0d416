// Bitmap handles given back: a host that takes a palette or symbol bitmap and frees it,
// over and over, runs out of nothing. GDI handles carry a 16-bit index, so a handle kept
// per round would exhaust the table long before the loop ends.
#include <gtest/gtest.h>

#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/host_resources.h"

using namespace hostsim;

TEST(Resources, ATakeAndFreeLoopOfBitmapsLeavesNoHandleAndNoMemoryBehind) {
    const auto& api = plugin().api();
    constexpr int kRounds = 100000;
    constexpr int kSettled = 10000;  // rounds after which the process's heaps have their size
    GuardedBlock variable(sizeof(Slot));
    GuardedBlock component(record::kSize);
    std::size_t settledMemory = 0;
    int failures = 0;
    for (int round = 0; round < kRounds && failures < 10; ++round) {
        write<Slot>(variable.data(), 0, 0);
        if (round % 2 == 0) {
            api.ImagCompo(round % 9, variable.address(), 0);
        } else {
            write<std::uint16_t>(component.data(), record::kKind, static_cast<std::uint16_t>(round % 8));
            api.DonneCompo(variable.address(), component.address(), 0);
        }
        const Slot handle = read<Slot>(variable.data(), 0);
        const bool given = handle != 0 && isLiveBitmap(handle);
        api.SupImage(variable.address());
        if (!given || isLiveBitmap(handle) || read<Slot>(variable.data(), 0) != 0) {
            ADD_FAILURE() << "round " << round << ": handle " << handle << (given ? " lives on" : " is no bitmap");
            ++failures;
        }
        if (round == kSettled) settledMemory = committedMemory();
    }
    const std::size_t finalMemory = committedMemory();
    std::printf("bitmaps: %d rounds; committed memory %zu bytes after %d rounds, %zu at the end\n", kRounds,
                settledMemory, kSettled, finalMemory);
    // Less than 16 bytes a round: anything the plug-in kept per bitmap would show. Natively
    // the figure is not known; LeakSanitizer watches the heap there.
    if (settledMemory != 0) {
        EXPECT_LT(finalMemory, settledMemory + static_cast<std::size_t>(kRounds - kSettled) * 16);
    }
}
