// The native benchmarks: every case of the workload timed in rounds (rounds.h) on the
// steady clock, the results written out for the table. With --count nothing is timed: the
// cases run for callgrind to count their instructions (counting.h).
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bench/counting.h"
#include "bench/rounds.h"
#include "bench/workload.h"

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Options {
    std::string out = "bench-native.tsv";  // --out=FILE
    std::string only;                      // --only=TEXT: the cases whose names hold TEXT
    bool count = false;                    // --count
    int passes = 3;                        // --passes=N
};

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--out=", 6) == 0) options.out = argv[i] + 6;
        if (std::strncmp(argv[i], "--only=", 7) == 0) options.only = argv[i] + 7;
        if (std::strcmp(argv[i], "--count") == 0) options.count = true;
        if (std::strncmp(argv[i], "--passes=", 9) == 0) options.passes = std::atoi(argv[i] + 9);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    if (options.count) {
        // On a thread of its own, whose stack and heap arena start at page boundaries: the
        // library's string functions take paths by the alignment of what they read, and on
        // the main thread that moves with the environment and the program's path.
        std::thread([&options] {
            const bench::Workload workload;
            bench::countInstructions(workload, options.only);
        }).join();
        return 0;
    }
    const bench::Workload workload;
    const auto measured = bench::measureInRounds(
        workload, options.only, {.now = &now, .batchSeconds = 2e-4, .rounds = 101, .passes = options.passes});
    bench::printMeasured(measured);
    bench::writeMeasured(options.out, workload, measured);
    return 0;
}
