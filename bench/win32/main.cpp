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

// Seconds per run of every case: the median of kBatches batches each, after one to warm
// up. The batches go round all cases in turn, so that a stretch of interference from
// elsewhere on the machine falls on a case and its floor alike.
std::vector<double> medianPerRun(const std::vector<const bench::Case*>& cases, const std::vector<std::size_t>& runs) {
    std::vector<std::vector<double>> perRun(cases.size());
    for (int b = 0; b <= kBatches; ++b) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const bench::Case& c = *cases[i];
            c.prepare(runs[i]);
            const double start = now();
            c.run(runs[i]);
            const double took = now() - start;
            c.cleanup();
            if (b > 0) perRun[i].push_back(took / static_cast<double>(runs[i]));
        }
    }
    std::vector<double> medians;
    for (std::vector<double>& times : perRun) {
        std::nth_element(times.begin(), times.begin() + kBatches / 2, times.end());
        medians.push_back(times[kBatches / 2]);
    }
    return medians;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "bench-win32.tsv";
    // --only=TEXT measures the cases whose names hold TEXT, and writes no file.
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--out=", 6) == 0) out = argv[i] + 6;
        if (std::strncmp(argv[i], "--only=", 7) == 0) only = argv[i] + 7;
    }
    const bench::Workload workload;
    std::vector<const bench::Case*> measured;
    std::vector<std::size_t> runs;
    for (const bench::Case& c : workload.cases()) {
        if (!only.empty() && c.name.find(only) == std::string::npos) continue;
        measured.push_back(&c);
        runs.push_back(bench::batchSize(c, &now, 2e-3));
    }
    const std::vector<double> medians = medianPerRun(measured, runs);
    std::vector<double> nsPerUnit;
    for (const bench::Case& c : workload.cases()) {
        const auto at = std::find(measured.begin(), measured.end(), &c);
        if (at == measured.end()) {
            nsPerUnit.push_back(-1);
            continue;
        }
        nsPerUnit.push_back(medians[static_cast<std::size_t>(at - measured.begin())] * 1e9 / c.unitsPerRun);
        std::printf("%-36s %12.1f ns/%s\n", c.name.c_str(), nsPerUnit.back(), c.unit.c_str());
    }
    if (only.empty()) bench::writeResults(out, workload.cases(), nsPerUnit);
    return 0;
}
