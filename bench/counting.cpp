#include "bench/counting.h"

#include <valgrind/callgrind.h>

#include <cstddef>

namespace bench {
namespace {

// Counts `runs` runs of `c`, nothing before and after them, and dumps the count under
// the case's name, the runs, its floor, its unit, the units of a run and its target.
void countBatch(const Case& c, std::size_t runs) {
    c.prepare(runs);
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    c.run(runs);
    CALLGRIND_TOGGLE_COLLECT;
    const std::string name = c.name + "\t" + std::to_string(runs) + "\t" + c.floor + "\t" + c.unit + "\t" +
                             std::to_string(static_cast<long>(c.unitsPerRun)) + "\t" + std::to_string(c.target);
    CALLGRIND_DUMP_STATS_AT(name.c_str());
    c.cleanup();
}

}  // namespace

void countInstructions(const Workload& workload, const std::string& only) {
    for (const Case& c : workload.cases()) {
        if (!only.empty() && c.name.find(only) == std::string::npos) continue;
        // What happens once (a first call's binding, the heap's first block of a size, a
        // table grown to the batch's size) is not the path: the same batch first, uncounted
        // and uninstrumented.
        c.prepare(c.countedRuns);
        c.run(c.countedRuns);
        c.cleanup();
        CALLGRIND_START_INSTRUMENTATION;
        // The batch without runs is what the counting itself costs: the difference is the runs'.
        countBatch(c, 0);
        countBatch(c, c.countedRuns);
        CALLGRIND_STOP_INSTRUMENTATION;
    }
}

}  // namespace bench
