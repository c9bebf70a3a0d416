// The benchmarks against the real Kovask.dll: every case of the workload timed in rounds
// (rounds.h) with QueryPerformanceCounter, the results written out for the table. With
// --count nothing is timed: the cases run for callgrind, with Wine under valgrind, to
// count the win32 build's instructions (counting.h).
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/counting.h"
#include "bench/load_time.h"
#include "bench/rounds.h"
#include "bench/workload.h"

namespace {

double now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "bench-win32.tsv";
    // --only=TEXT measures the cases whose names hold TEXT.
    std::string only;
    // --passes=N runs the rounds N times, for the spread of the ratios.
    int passes = 3;
    // --count: nothing timed; the cases run for callgrind to count (counting.h).
    bool count = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--count") == 0) count = true;
        // --load-time: the plug-in's load and attach against an empty DLL's, nothing else.
        if (std::strcmp(argv[i], "--load-time") == 0) return bench::measureLoadTime(&now);
        if (std::strncmp(argv[i], "--out=", 6) == 0) out = argv[i] + 6;
        if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
        if (std::strncmp(argv[i], "--passes=", 9) == 0) passes = std::atoi(argv[i] + 9);
    }
    const bench::Workload workload;
    if (count) {
        bench::countInstructions(workload, only);
        return 0;
    }
    const auto measured =
        bench::measureInRounds(workload, only, {.now = &now, .batchSeconds = 2e-3, .rounds = 31, .passes = passes});
    bench::printMeasured(measured);
    bench::writeMeasured(out, workload, measured);
    return 0;
}
