/*
 * Derives from a run's outcomes what the reports share: counts, the exit code, common causes, and
 * the list of what went unchecked. The groupings search the entries found so far, so they keep the
 * order in which each was first seen. notChecked builds on skippedAlike and foldedNames; exitCode
 * builds on counted and anyVerdict.
 */
#include "refhost/validate/report/run.h"

#include <algorithm>

#include "refhost/shell/exit_codes.h"

namespace refhost::validate {
namespace {

std::string groupOf(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

const char* refhostVersion() { return KOVASK_VERSION; }

std::vector<Cause> causes(const Run& run) {
    std::vector<Cause> found;
    for (const Outcome& r : run.results) {
        if (!r.stop || r.stop->cause.empty()) continue;
        // Call and cause must both match: the same fault in two different calls gives two entries.
        const auto same = std::find_if(found.begin(), found.end(), [&](const Cause& c) {
            return c.call == r.stop->call && c.what == r.stop->cause;
        });
        if (same != found.end()) {
            same->checks.emplace_back(r.check->name);
        } else {
            found.push_back({r.stop->call, r.stop->cause, {r.check->name}});
        }
    }
    return found;
}

std::vector<SkippedAlike> skippedAlike(const std::vector<Outcome>& results) {
    std::vector<SkippedAlike> found;
    for (const Outcome& r : results) {
        if (r.status != Status::Skipped) continue;
        const auto same = std::ranges::find(found, r.detail, &SkippedAlike::why);
        if (same != found.end()) {
            same->checks.push_back(r.check);
        } else {
            found.push_back({r.detail, {r.check}});
        }
    }
    return found;
}

std::string foldedNames(const std::vector<const Check*>& checks) {
    std::string out;
    // Each round takes the stretch of neighbours with one group. For frame.registers-kept,
    // kovask.identity, kovask.catalogue the first stretch ends at 1 and the second at 3, which
    // gives frame.registers-kept, kovask.{identity, catalogue}. Names are not sorted, so a group
    // that comes back later is written again.
    for (std::size_t i = 0; i < checks.size();) {
        const std::string group = groupOf(checks[i]->name);
        std::size_t end = i;
        while (end < checks.size() && groupOf(checks[end]->name) == group) ++end;
        out += out.empty() ? "" : ", ";
        if (end - i == 1) {
            out += checks[i]->name;
        } else {
            out += group + ".{";
            for (std::size_t j = i; j < end; ++j) {
                // One past the group skips the dot, so names that share a stretch need one.
                out += (j == i ? "" : ", ") + std::string(checks[j]->name).substr(group.size() + 1);
            }
            out += "}";
        }
        i = end;
    }
    return out;
}

std::vector<std::string> notChecked(const Run& run) {
    std::vector<std::string> all = run.leftOut;
    for (const Outcome& r : run.results) {
        for (const std::string& part : r.notChecked) all.push_back(std::string(r.check->name) + ": " + part);
    }
    // One sentence per shared reason, though the reason itself is not in it.
    for (const SkippedAlike& skipped : skippedAlike(run.results)) {
        all.push_back((skipped.checks.size() > 1 ? "the skipped checks " : "the skipped check ") +
                      foldedNames(skipped.checks));
    }
    return all;
}

std::size_t counted(const std::vector<Outcome>& results, Status status) {
    return static_cast<std::size_t>(std::ranges::count(results, status, &Outcome::status));
}

bool anyVerdict(const std::vector<Outcome>& results) {
    return counted(results, Status::Passed) + counted(results, Status::Failed) > 0;
}

int exitCode(const std::vector<Outcome>& results) {
    // A failure decides the code first; skipped checks alone end in kExitNothingChecked, as does
    // an empty list.
    if (counted(results, Status::Failed) > 0) return kExitChecksFailed;
    return anyVerdict(results) ? 0 : kExitNothingChecked;
}

}  // namespace refhost::validate
