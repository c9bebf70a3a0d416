// Timing the cases in rounds, natively and under Wine alike: each round runs one batch of
// every case in turn, a case next to its floor, so that a stretch of interference from
// elsewhere on the machine falls on both alike. A case's time is the median of its
// batches, its ratio to the floor the median of the rounds' ratios.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/workload.h"

namespace bench {

struct Timing {
    // Seconds by the clock the harness reads.
    double (*now)();
    // The least time one batch of a case takes.
    double batchSeconds;
    // The rounds that count, after one to warm up.
    int rounds;
    // How often the rounds are run: each pass gives every case a ratio to its floor, and
    // the spread of those ratios is the figure's own noise.
    int passes = 3;
};

struct Measured {
    const Case* c;
    std::size_t runs;            // per batch
    std::vector<double> perRun;  // seconds per run, one per round
    double nsPerUnit = -1;       // the median
    double ratio = -1;           // to the floor, the median of the passes'; -1 without one
    double ratioMin = -1;        // the lowest and the highest of the passes' ratios
    double ratioMax = -1;
};

// Measures the cases whose names hold `only` (all when empty), in `timing.passes` passes.
std::vector<Measured> measureInRounds(const Workload& workload, const std::string& only, const Timing& timing);

// One line per measured case on stdout: its time and its ratio to its floor.
void printMeasured(const std::vector<Measured>& measured);

// The results file of the whole workload (writeResults), the cases not measured marked so.
void writeMeasured(const std::string& path, const Workload& workload, const std::vector<Measured>& measured);

}  // namespace bench
