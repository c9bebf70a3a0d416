// The benchmarks against the real Kovask.dll: every case of the workload timed in-process
// with QueryPerformanceCounter, the median per run of repeated batches written out for
// the table, with each case's ratio to its floor.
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

constexpr int kBatches = 31;

double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct Measured {
    const bench::Case* c;
    std::size_t runs;
    std::vector<double> perRun;  // seconds per run, one per batch
};

// kBatches batches of every case, after one to warm up. The batches go round all cases
// in turn, a case next to its floor, so that a stretch of interference from elsewhere on
// the machine falls on both alike.
void measure(std::vector<Measured>& cases) {
    for (int b = 0; b <= kBatches; ++b) {
        for (Measured& m : cases) {
            m.c->prepare(m.runs);
            const double start = now();
            m.c->run(m.runs);
            const double took = now() - start;
            m.c->cleanup();
            if (b > 0) m.perRun.push_back(took / static_cast<double>(m.runs));
        }
    }
}

// The median of the ratios of the batches of one round; -1 without a floor.
double ratioToFloor(const Measured& m, const std::vector<Measured>& cases) {
    const auto floor =
        std::find_if(cases.begin(), cases.end(), [&](const Measured& f) { return f.c->name == m.c->floor; });
    if (m.c->floor.empty() || floor == cases.end()) return -1;
    std::vector<double> ratios;
    for (std::size_t b = 0; b < m.perRun.size(); ++b) ratios.push_back(m.perRun[b] / floor->perRun[b]);
    return median(ratios);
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
    std::vector<Measured> measured;
    for (const bench::Case& c : workload.cases()) {
        if (only.empty() || c.name.find(only) != std::string::npos) {
            measured.push_back({&c, bench::batchSize(c, &now, 2e-3), {}});
        }
    }
    measure(measured);

    std::vector<double> nsPerUnit(workload.cases().size(), -1);
    std::vector<double> ratios(workload.cases().size(), -1);
    for (const Measured& m : measured) {
        const auto i = static_cast<std::size_t>(m.c - workload.cases().data());
        nsPerUnit[i] = median(m.perRun) * 1e9 / m.c->unitsPerRun;
        ratios[i] = ratioToFloor(m, measured);
        std::printf("%-36s %12.1f ns/%s", m.c->name.c_str(), nsPerUnit[i], m.c->unit.c_str());
        if (ratios[i] > 0) std::printf("  %.2f of its floor", ratios[i]);
        std::printf("\n");
    }
    if (only.empty()) bench::writeResults(out, workload.cases(), nsPerUnit, ratios);
    return 0;
}
