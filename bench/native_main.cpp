// The native benchmarks: every case of the workload under Google Benchmark, each
// iteration a batch of runs timed by hand (so that what a batch makes can be given back
// untimed), the median of repeated measurements written out for the table.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "workload.h"

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Passes every run on to the console and keeps the median of each case, in seconds.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }
    std::map<std::string, double> medians;
};

// Our options; everything else goes to Google Benchmark. With --case the case runs
// --runs times untimed and nothing else happens: under callgrind, the difference between
// two values of N gives its instructions.
struct Options {
    std::string out = "bench-native.tsv";  // --out=FILE
    std::string only;                      // --case=NAME
    long runsOfOnly = 0;                   // --runs=N
};

// Takes our options out of the arguments.
Options takeOptions(int& argc, char** argv) {
    Options options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--out=", 6) == 0) {
            options.out = argv[i] + 6;
        } else if (std::strncmp(argv[i], "--case=", 7) == 0) {
            options.only = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            options.runsOfOnly = std::atol(argv[i] + 7);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return options;
}

int runOnly(const bench::Workload& workload, const std::string& name, long runsOfOnly) {
    for (const bench::Case& c : workload.cases()) {
        if (c.name != name) continue;
        const auto runs = static_cast<std::size_t>(runsOfOnly);
        c.prepare(runs);
        c.run(runs);
        c.cleanup();
        return 0;
    }
    std::fprintf(stderr, "no case named %s\n", name.c_str());
    return 2;
}

// Every case as a benchmark whose iteration is one batch of runs; the batch sizes.
std::vector<std::size_t> registerCases(const bench::Workload& workload) {
    std::vector<std::size_t> batches;
    for (const bench::Case& c : workload.cases()) {
        const std::size_t runs = bench::batchSize(c, &now, 50e-6);
        batches.push_back(runs);
        benchmark::RegisterBenchmark(c.name.c_str(),
                                     [&c, runs](benchmark::State& state) {
                                         for (auto _ : state) {
                                             c.prepare(runs);
                                             const double start = now();
                                             c.run(runs);
                                             const double took = now() - start;
                                             c.cleanup();
                                             state.SetIterationTime(took);
                                         }
                                         state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(runs));
                                     })
            ->UseManualTime()
            ->MinTime(0.02)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    }
    return batches;
}

// The repetitions of all cases in random order, so that a stretch of interference from
// elsewhere on the machine falls on a case and its floor alike.
void runInterleaved(int argc, char** argv, MedianReporter& reporter) {
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// Google Benchmark times whole batches; the table wants one run's units.
std::vector<double> nsPerUnit(const bench::Workload& workload, const std::vector<std::size_t>& batches,
                              const MedianReporter& reporter) {
    std::vector<double> perUnit;
    for (std::size_t i = 0; i < workload.cases().size(); ++i) {
        const bench::Case& c = workload.cases()[i];
        const auto found = reporter.medians.find(c.name);
        const double units = static_cast<double>(batches[i]) * c.unitsPerRun;
        perUnit.push_back(found == reporter.medians.end() ? -1.0 : found->second * 1e9 / units);
    }
    return perUnit;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = takeOptions(argc, argv);
    const bench::Workload workload;
    if (!options.only.empty()) return runOnly(workload, options.only, options.runsOfOnly);
    const std::vector<std::size_t> batches = registerCases(workload);
    MedianReporter reporter;
    runInterleaved(argc, argv, reporter);
    bench::writeResults(options.out, workload.cases(), nsPerUnit(workload, batches, reporter));
    return 0;
}
