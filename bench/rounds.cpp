/*
 * Picks a batch size for each chosen case, times the batches in interleaved rounds and reduces the
 * times to medians and ratios. measureInRounds calls runRounds once per pass, and runBatch appends
 * one time per case and counted round, so index r of perRun is the same round in a case and in its
 * floor. ratioToFloor relies on that pairing. Each Measured points into the workload's cases, so
 * the workload has to outlive the results.
 */
#include "bench/rounds.h"

#include <algorithm>
#include <cstdio>

namespace bench {
namespace {

// Takes a copy because nth_element reorders it. An even count gives the upper of the two middle
// values: {1, 2, 3, 4} gives 3. The values must not be empty.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Setting up and giving back happen outside the two clock readings. The time is divided by the
// runs, so cases with different batch sizes compare.
void runBatch(Measured& m, const Timing& timing, bool counts) {
    m.c->prepare(m.runs);
    const double start = timing.now();
    m.c->run(m.runs);
    const double took = timing.now() - start;
    m.c->cleanup();
    if (counts) m.perRun.push_back(took / static_cast<double>(m.runs));
}

// Every case's batches, round by round, after one round to warm up. Every other round goes
// through the cases backwards, so that a case runs after its floor as often as before it:
// the one that comes second finds the string table and the value-text library warm.
void runRounds(std::vector<Measured>& cases, const Timing& timing) {
    // Round 0 is the warm-up, so 31 rounds make 32 batches of a case and 31 recorded times.
    for (int round = 0; round <= timing.rounds; ++round) {
        if (round % 2 == 0) {
            for (Measured& m : cases) runBatch(m, timing, round > 0);
        } else {
            for (auto m = cases.rbegin(); m != cases.rend(); ++m) runBatch(*m, timing, true);
        }
    }
}

// The median of the rounds' ratios of one pass, the rounds from `first` on; -1 without a
// floor.
double ratioToFloor(const Measured& m, const std::vector<Measured>& cases, std::size_t first) {
    // Only measured cases are searched, so a floor that the name filter left out also gives -1.
    const auto floor =
        std::find_if(cases.begin(), cases.end(), [&](const Measured& f) { return f.c->name == m.c->floor; });
    if (m.c->floor.empty() || floor == cases.end()) return -1;
    std::vector<double> ratios;
    for (std::size_t r = first; r < m.perRun.size(); ++r) ratios.push_back(m.perRun[r] / floor->perRun[r]);
    return median(ratios);
}

}  // namespace

std::vector<Measured> measureInRounds(const Workload& workload, const std::string& only, const Timing& timing) {
    std::vector<Measured> measured;
    for (const Case& c : workload.cases()) {
        if (only.empty() || c.name.find(only) != std::string::npos) {
            measured.push_back({.c = &c, .runs = batchSize(c, timing.now, timing.batchSeconds), .perRun = {}});
        }
    }
    std::vector<std::vector<double>> passRatios(measured.size());
    // A pass count of zero or less still gives one pass.
    for (int pass = 0; pass < std::max(timing.passes, 1); ++pass) {
        // All cases have equally many times here, so the first one's count is where this pass
        // starts for each: 31 for the second pass of 31 rounds.
        const std::size_t first = measured.empty() ? 0 : measured.front().perRun.size();
        runRounds(measured, timing);
        for (std::size_t i = 0; i < measured.size(); ++i) {
            const double ratio = ratioToFloor(measured[i], measured, first);
            // A case without a floor gets -1 here, keeps an empty list and so keeps the -1
            // defaults of its ratio fields.
            if (ratio > 0) passRatios[i].push_back(ratio);
        }
    }
    for (std::size_t i = 0; i < measured.size(); ++i) {
        Measured& m = measured[i];
        // The times of all passes count here. A run of 2 ms over 65534 units gives about 30.5 ns
        // per unit.
        m.nsPerUnit = median(m.perRun) * 1e9 / m.c->unitsPerRun;
        if (passRatios[i].empty()) continue;
        m.ratio = median(passRatios[i]);
        m.ratioMin = *std::min_element(passRatios[i].begin(), passRatios[i].end());
        m.ratioMax = *std::max_element(passRatios[i].begin(), passRatios[i].end());
    }
    return measured;
}

void printMeasured(const std::vector<Measured>& measured) {
    for (const Measured& m : measured) {
        std::printf("%-36s %12.1f ns/%s", m.c->name.c_str(), m.nsPerUnit, m.c->unit.c_str());
        if (m.ratio > 0) std::printf("  %.2f of its floor (%.2f-%.2f)", m.ratio, m.ratioMin, m.ratioMax);
        std::printf("\n");
    }
}

void writeMeasured(const std::string& path, const Workload& workload, const std::vector<Measured>& measured) {
    std::vector<CaseResult> results(workload.cases().size());
    for (const Measured& m : measured) {
        // The distance from the first case is the index, which holds only for the workload that
        // was measured.
        const auto i = static_cast<std::size_t>(m.c - workload.cases().data());
        results[i] = {.nsPerUnit = m.nsPerUnit, .ratio = m.ratio, .ratioMin = m.ratioMin, .ratioMax = m.ratioMax};
    }
    writeResults(path, workload.cases(), results);
}

}  // namespace bench
