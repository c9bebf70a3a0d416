// What the benchmarks run: the plug-in attached to a host whose records are laid out as
// the host has them, one case per export (and per kind where the work differs by kind),
// and for the main exports a floor: the least work that the export's contract asks for,
// done by the host side itself through the same value-text library and string table.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Case {
    std::string name;
    // The case this one is held against (its floor); empty for none.
    std::string floor;
    // The largest ratio to the floor that is acceptable; 0 for none.
    double target = 0;
    // What one run does: a call, or the elements of the whole circuit.
    std::string unit = "call";
    double unitsPerRun = 1;
    // How many runs the instruction count takes (the cases that go round the icons take
    // whole rounds of them), fewer where one run is long.
    std::size_t countedRuns = 90;
    // Untimed, before a batch of `runs` runs (e.g. bitmaps for SupImage to free).
    std::function<void(std::size_t runs)> prepare = [](std::size_t) {};
    // Timed: `runs` runs one after the other.
    std::function<void(std::size_t runs)> run;
    // Untimed, after a batch (e.g. giving back the bitmaps a batch made).
    std::function<void()> cleanup = [] {};
};

// The case every export is compared with: the bare call of GetTypOp.
inline constexpr const char* kBareCall = "GetTypOp";

class Workload {
public:
    // Loads and attaches the plug-in, lays out the host's records and checks that every
    // floor does the same work as its export (the same bytes written, the same calls of
    // the value-text library); stops the program with the reason when one does not.
    Workload();
    ~Workload();
    Workload(const Workload&) = delete;
    Workload& operator=(const Workload&) = delete;

    [[nodiscard]] const std::vector<Case>& cases() const { return cases_; }

    struct Host;

private:
    Host* host_;
    std::vector<Case> cases_;
};

// The number of runs that makes one batch last at least `seconds` on the clock `now`.
std::size_t batchSize(const Case& c, double (*now)(), double seconds);

// What a run measured of one case; negative values stand for none.
struct CaseResult {
    double nsPerUnit = -1;
    double ratio = -1;  // to the floor: the median of the passes' ratios
    double ratioMin = -1;
    double ratioMax = -1;
};

// One line per case, tab-separated: name, floor, target, unit, nanoseconds per unit, its
// ratio to its floor and the lowest and highest ratio of the passes (empty for none).
void writeResults(const std::string& path, const std::vector<Case>& cases, const std::vector<CaseResult>& results);

}  // namespace bench
