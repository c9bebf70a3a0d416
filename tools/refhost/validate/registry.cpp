/*
 * Builds what a validation run starts from: the inputs for a strictness, and one list of checks
 * joined from the groups. Verdict gathers a check's cases through expect and turns them into an
 * Outcome at the end.
 */
#include <vector>

#include "hostsim/languages.h"
#include "refhost/validate/check.h"

namespace refhost::validate {

Outcome skipped(std::string why) {
    Outcome out;
    out.status = Status::Skipped;
    out.detail = std::move(why);
    return out;
}

// Strictness 5, for example, gives 2 + 5 / 2 = 4 threads (integer division) for 1.5 seconds, the
// long language list and the item sweep, but not every capacity.
Inputs inputsFor(int strictness) {
    Inputs in;
    in.strictness = strictness;
    in.languages = {9};
    if (strictness >= 4) {
        // Every language, and two codes a host may pass that none has.
        in.languages.assign(host::kLanguages.begin(), host::kLanguages.end());
        in.languages.insert(in.languages.end(), {0, 1036});
    }
    if (strictness >= 8) in.languages.push_back(65535);
    in.everyCapacity = strictness >= 8;
    in.everyItemInTheSweep = strictness >= 4;
    in.threads = 2 + strictness / 2;
    in.threadSeconds = 0.3 * strictness;
    return in;
}

bool Verdict::expect(bool held, std::string_view what, std::string_view expected, std::string_view got) {
    ++cases_;
    if (held) return true;
    // Only the first failure's texts are kept; later ones just raise the count.
    if (failedCases_++ == 0) {
        what_ = what;
        expected_ = expected;
        got_ = got;
    }
    return false;
}

Outcome Verdict::outcome(std::string note) const {
    Outcome out;
    out.cases = cases_;
    out.failedCases = failedCases_;
    if (failedCases_ == 0) {
        out.detail = std::move(note);
        return out;
    }
    out.status = Status::Failed;
    out.detail = what_;
    out.expected = expected_;
    out.got = got_;
    return out;
}

std::span<const Check> checks() {
    // Built once on the first call and kept until exit, so the span and findCheck's pointers stay
    // valid.
    static const std::vector<Check> all = [] {
        std::vector<Check> list;
        for (const auto group : {frameChecks(), attachChecks(), paletteChecks(), itemChecks(), expansionChecks(),
                                 capacityChecks(), errorChecks(), threadChecks(), kovaskChecks()}) {
            list.insert(list.end(), group.begin(), group.end());
        }
        return list;
    }();
    return all;
}

const Check* findCheck(std::string_view name) {
    for (const Check& check : checks()) {
        if (name == check.name) return &check;
    }
    return nullptr;
}

}  // namespace refhost::validate
