// The checks of `refhost validate`: each a rule that every component library of this
// host keeps (or, in the group "kovask", an answer of Kovask's own), with a stable name,
// a one-line description, the strictness from which it runs, and a body that runs in a
// process of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/validate/checks/outcome.h"

namespace refhost {
class LibraryHost;
}

namespace refhost::validate {

// What a strictness level (1 to 10) chooses: how many inputs, and how long the threaded
// part runs.
struct Inputs {
    int strictness = 5;
    std::vector<std::uint16_t> languages;  // the codes the texts are asked in
    bool everyCapacity = false;            // every capacity from 0 to the text's length + 1
    bool everyItemInTheSweep = false;      // the frame's sweep on every item, not the first only
    int threads = 4;
    double threadSeconds = 1.5;
    std::uint32_t seed = 0;  // chooses the order in which the threads take their calls
    int repeat = 1;          // how often the threaded checks run their threads
    int bitmapCycles = 1;    // how often every bitmap is taken and given back
};
Inputs inputsFor(int strictness);
// What a run of `strictness` with `chosen` checks leaves out that a higher strictness or
// the whole selection asks ("every language but 9 ... (from strictness 4)"), so that a
// pass is not read as one at 10.
std::vector<std::string> leftOutAt(int strictness, std::size_t chosen);

// What a check's body has in its process.
class CheckRun {
public:
    virtual ~CheckRun() = default;
    // The library loaded and attached with the value-text library; throws Unavailable when
    // it could not be.
    virtual LibraryHost& host() = 0;
    [[nodiscard]] virtual const Inputs& inputs() const = 0;
    // The library's file, as given.
    [[nodiscard]] virtual const std::string& libraryPath() const = 0;
    // Names the call that comes next, so that the runner can say where the process died.
    virtual void step(const std::string& what) = 0;
    // Gives `outcome` as the check's and ends its process at once, from any thread: for a
    // watchdog whose check's own thread is stuck where it cannot come back (a lock that
    // waits for itself), so that the stall is a verdict and not a run to the time limit.
    [[noreturn]] virtual void endWith(const Outcome& outcome) = 0;
};

// Names the buffer whose end the calls in its scope must not pass: a fault in the guard
// page after it is then reported as a write past that buffer's end.
class WatchedBuffer {
public:
    WatchedBuffer(std::uintptr_t end, std::int64_t capacity);
    ~WatchedBuffer();
    WatchedBuffer(const WatchedBuffer&) = delete;
    WatchedBuffer& operator=(const WatchedBuffer&) = delete;
};

// The hook the process's fault watch reads, from a signal handler too (it takes no
// memory): the capacity of the watched buffer whose guard page `accessed` lies in, or -1.
std::int64_t capacityPassedAt(std::uintptr_t accessed);
// "wrote past the end of a buffer of capacity 7" when a fault that touched `accessed`
// hit the watched buffer's guard page; empty otherwise.
std::string pastWatchedEnd(std::optional<std::uintptr_t> accessed, bool write);

// The cases of one check; the first that breaks the rule is the one reported.
class Verdict {
public:
    // Counts one case; when it does not hold, keeps it (if it is the first). Whether it held.
    bool expect(bool held, std::string_view what, std::string_view expected, std::string_view got);
    // Cases that held, without anything to compare.
    void count(std::size_t cases = 1) { cases_ += cases; }
    [[nodiscard]] bool failed() const { return failedCases_ > 0; }
    // A part of the check that did not run, and why: the run's summary lists it.
    void notChecked(std::string part) { notChecked_.push_back(std::move(part)); }
    [[nodiscard]] Outcome outcome(std::string note = {}) const;

private:
    std::size_t cases_ = 0;
    std::size_t failedCases_ = 0;
    std::string what_;
    std::string expected_;
    std::string got_;
    std::vector<std::string> notChecked_;
};

struct Check {
    const char* name;
    const char* description;
    int fromStrictness;
    Outcome (*run)(CheckRun& run);
    bool runsThreads = false;  // runs for Inputs::threadSeconds, beyond the common time limit
};

// Every check, in the order they run.
std::span<const Check> checks();
const Check* findCheck(std::string_view name);

// The checks of each group, in their own files.
std::span<const Check> frameChecks();
std::span<const Check> frameAnswerChecks();  // the frame's checks of what the exports answer
std::span<const Check> attachChecks();
std::span<const Check> reportChecks();
std::span<const Check> paletteChecks();
std::span<const Check> bitmapChecks();
std::span<const Check> itemChecks();
std::span<const Check> expansionChecks();
std::span<const Check> vectorChecks();
std::span<const Check> valueChecks();
std::span<const Check> capacityChecks();
std::span<const Check> errorChecks();
std::span<const Check> threadChecks();
std::span<const Check> kovaskChecks();

}  // namespace refhost::validate
