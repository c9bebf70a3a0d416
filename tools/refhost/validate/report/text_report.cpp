/*
 * Turns a run's outcomes into text, built up as strings with nothing printed here. runText sets
 * the order of the whole: the header, a block for each check shown, the skipped checks gathered by
 * reason, then the summary line and its notes. Each of these parts can also be asked for alone.
 * What the checks and libraries supplied passes through validUtf8 in checkText, skippedText and
 * summaryNotes, once the lines are complete.
 */
#include "refhost/validate/report/text_report.h"

#include <cstdio>

#include "refhost/output/json.h"

namespace refhost::validate {
namespace {

// As wide as "  skipped  " and as the status column of checkLines (2 + 8 + 1), so that further
// lines start under the check's name. The three widths have to change together.
constexpr const char* kIndent = "           ";
constexpr std::size_t kWidth = 100;

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f s", value);
    return text;
}

// The role comes padded to a fixed width by runHeader, which keeps the paths in one column. A file
// without a digest still gets its line, with the path that was tried.
std::string fileLine(const char* role, const LibraryFile& file) {
    std::string line = std::string("  ") + role + file.path;
    if (!file.digest) return line + " (cannot be read)\n";
    return line + " (" + std::to_string(file.digest->size) + " bytes, sha256 " + file.digest->sha256 + ")\n";
}

// What stands where the cases are counted: a check whose process was stopped counted none
// that it could report.
std::string casesColumn(const Outcome& o) {
    // A stop outranks the count; any stop other than the time limit reads as a crash.
    if (!o.stop) return std::to_string(o.cases) + " cases";
    return o.stop->error == "timeLimit" ? "no return" : "crashed";
}

std::string checkLines(const Outcome& o) {
    char line[256];
    // The status and the name are padded on the right, the cases and the time on the left, so that
    // the columns line up from check to check.
    std::snprintf(line, sizeof(line), "  %-8s %-44s %12s %8s\n",
                  o.status == Status::Failed ? "FAILED" : statusWord(o.status), o.check->name, casesColumn(o).c_str(),
                  seconds(o.seconds).c_str());
    std::string out = line;
    if (!o.detail.empty()) out += kIndent + o.detail + "\n";
    for (const std::string& part : o.notChecked) out += kIndent + ("not checked: " + part) + "\n";
    // A check that passed can still have a detail and parts not checked; what was expected and
    // what came belong to a failure alone.
    if (o.status != Status::Failed) return out;
    if (!o.expected.empty()) out += kIndent + ("expected: " + o.expected) + "\n";
    if (!o.got.empty()) out += kIndent + ("got:      " + o.got) + "\n";
    if (o.failedCases > 1) out += kIndent + ("(" + std::to_string(o.failedCases) + " cases failed)") + "\n";
    return out;
}

// `text` broken after its commas into lines of at most kWidth columns, the first after
// `first`, the others indented.
std::string wrapped(const std::string& first, const std::string& text) {
    std::string out = first;
    std::size_t column = first.size();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = text.find(", ", at);
        const std::size_t end = comma == std::string::npos ? text.size() : comma + 1;
        const std::string piece = text.substr(at, end - at);
        // The first condition keeps a piece longer than the line from being put after an empty
        // one: at column 11 nothing has been written yet, so the piece goes there whatever its
        // length. The 1 is the space before the piece. At column 90 a piece of 9 still fits (90 +
        // 1 + 9 = 100), one of 10 starts a new line.
        if (column > std::string(kIndent).size() && column + 1 + piece.size() > kWidth) {
            out += std::string("\n") + kIndent;
            column = std::string(kIndent).size();
        } else if (at > 0) {
            out += ' ';
            ++column;
        }
        out += piece;
        column += piece.size();
        // The piece kept its comma; the step of 2 also passes the space, which is written again
        // only when the line goes on. "a, b" gives "a," and then "b".
        at = comma == std::string::npos ? text.size() : comma + 2;
    }
    return out + "\n";
}

}  // namespace

// What a library wrote stands in the lines as it came; the log stays UTF-8 all the same.
std::string checkText(const Outcome& outcome) { return validUtf8(checkLines(outcome)); }

std::string skippedText(const std::vector<Outcome>& results) {
    std::string out;
    for (const SkippedAlike& skipped : skippedAlike(results)) {
        const std::size_t n = skipped.checks.size();
        out +=
            wrapped("  skipped  ", foldedNames(skipped.checks) + (n > 1 ? " (" + std::to_string(n) + " checks)" : ""));
        out += kIndent + skipped.why + "\n";
    }
    return validUtf8(out);
}

std::string runHeader(const Run& run) {
    std::string out = "refhost validate, strictness " + std::to_string(run.strictness) + "\n";
    out += "  machine     " + run.machine.system + (run.machine.wine ? " (Wine " + *run.machine.wine + ")" : "") +
           ", " + run.machine.processor + "\n";
    out += fileLine("library     ", run.library);
    out += fileLine("value text  ", run.valueText);
    out += "  refhost     " + run.refhost + " (version " + refhostVersion() + ")\n";
    out += "  scratch     " + run.scratch + " (removed at the end of the run)\n";
    out += "  seed        " + std::to_string(run.seed) + ", repeat " + std::to_string(run.repeat) +
           " (--seed and --repeat run the threads' calls in this order again)\n";
    return out + "\n";
}

std::string runText(const Run& run, bool onlyFailed) {
    std::string out = runHeader(run);
    for (const Outcome& r : run.results) {
        // Skipped checks are passed over here in either case, since skippedText lists them
        // together afterwards.
        if (r.status == Status::Failed || (!onlyFailed && r.status == Status::Passed)) out += checkText(r);
    }
    if (!onlyFailed) out += skippedText(run.results);
    return out + "\n" + summaryLine(run) + "\n" + summaryNotes(run);
}

std::string summaryLine(const Run& run) {
    // A check counts as run when it was not skipped, so one whose process crashed and was marked
    // failed is among those that ran.
    const std::size_t skippedChecks = counted(run.results, Status::Skipped);
    return std::to_string(run.results.size() - skippedChecks) + " of " + std::to_string(run.results.size()) +
           " checks ran: " + std::to_string(counted(run.results, Status::Passed)) + " passed, " +
           std::to_string(counted(run.results, Status::Failed)) + " failed; " + std::to_string(skippedChecks) +
           " skipped; in " + seconds(run.seconds);
}

// Gives an empty string when there is nothing to note; otherwise each note ends its own line, so
// runText can append the result as it is.
std::string summaryNotes(const Run& run) {
    std::string out;
    for (const Cause& cause : causes(run)) {
        std::string names;
        for (const std::string& name : cause.checks) names += (names.empty() ? "" : ", ") + name;
        out += (cause.checks.size() > 1 ? "one cause stopped " + std::to_string(cause.checks.size()) + " checks: "
                                        : "stopped 1 check: ") +
               cause.what + ", in " + cause.call + ": " + names + "\n";
    }
    if (!anyVerdict(run.results)) out += "no check ran to a verdict: this run passes nothing\n";
    for (const std::string& left : notChecked(run)) out += "not checked: " + left + "\n";
    return validUtf8(out);
}

}  // namespace refhost::validate
