// The benchmarks against the real Kovask.dll: every case of the workload timed in-process
// with QueryPerformanceCounter, the median per run of repeated batches written out for
// the table.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

constexpr int kBatches = 15;

// Seconds per run: the median of kBatches batches of `runs` runs, after one to warm up.
double medianPerRun(const bench::Case& c, std::size_t runs) {
    std::vector<double> perRun;
    for (int b = 0; b <= kBatches; ++b) {
        c.prepare(runs);
        const double start = now();
        c.run(runs);
        const double took = now() - start;
        c.cleanup();
        if (b > 0) perRun.push_back(took / static_cast<double>(runs));
    }
    std::nth_element(perRun.begin(), perRun.begin() + kBatches / 2, perRun.end());
    return perRun[kBatches / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "bench-win32.tsv";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--out=", 6) == 0) out = argv[i] + 6;
    }
    const bench::Workload workload;
    std::vector<double> nsPerUnit;
    for (const bench::Case& c : workload.cases()) {
        const std::size_t runs = bench::batchSize(c, &now, 2e-3);
        nsPerUnit.push_back(medianPerRun(c, runs) * 1e9 / c.unitsPerRun);
        std::printf("%-36s %12.1f ns/%s\n", c.name.c_str(), nsPerUnit.back(), c.unit.c_str());
    }
    bench::writeResults(out, workload.cases(), nsPerUnit);
    return 0;
}
