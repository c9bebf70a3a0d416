// The benchmarks against the real Kovask.dll: every case of the workload timed in rounds
// (rounds.h) with QueryPerformanceCounter, the results written out for the table.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "rounds.h"
#include "workload.h"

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
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--out=", 6) == 0) out = argv[i] + 6;
        if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
        if (std::strncmp(argv[i], "--passes=", 9) == 0) passes = std::atoi(argv[i] + 9);
    }
    const bench::Workload workload;
    const auto measured =
        bench::measureInRounds(workload, only, {.now = &now, .batchSeconds = 2e-3, .rounds = 31, .passes = passes});
    bench::printMeasured(measured);
    bench::writeMeasured(out, workload, measured);
    return 0;
}
