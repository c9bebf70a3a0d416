/*
 * Turns a finished Run into log text and JSON, and writes finished text to a log file. runText
 * strings together the header, a block per check, the summary line and the notes; runJson puts the
 * outcomes, counts and causes into an object instead. Causes, verdicts and the exit code are
 * worked out from the results alone. RunLogFile knows nothing of the formatting: constructing it
 * opens and empties the file, and write takes the whole text later. An empty path makes both do
 * nothing, and a failure throws OutputError.
 */
#include "refhost/validate/report/run_log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "refhost/shell/exit_codes.h"
#include "refhost/validate/run/file_path.h"

namespace refhost::validate {
namespace {

// 1.5 gives 1.50 s; the unit is part of the text, so callers add none.
std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f s", value);
    return text;
}

std::string fileLine(const char* role, const LibraryFile& file) {
    // The role brings its own padding, which keeps the paths in one column. An unreadable file
    // still gets its line, with the path and no size or hash.
    std::string line = std::string("  ") + role + file.path;
    if (!file.digest) return line + " (cannot be read)\n";
    return line + " (" + std::to_string(file.digest->size) + " bytes, sha256 " + file.digest->sha256 + ")\n";
}

// Empty text becomes an empty Json value, so a reader can tell nothing given from some text.
Json orNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

Json fileJson(const LibraryFile& file) {
    Json out = Json::object();
    out.set("path", file.path);
    out.set("size", file.digest ? Json(static_cast<std::int64_t>(file.digest->size)) : Json());
    out.set("sha256", file.digest ? Json(file.digest->sha256) : Json());
    return out;
}

// Like an error the plug-in raises: its code, its kind in a word, the sentence shown.
Json stopJson(const Outcome& outcome) {
    // Only a stopped check has this object. Its code may be missing by itself; the message is the
    // outcome's got text, not a field of the stop.
    if (!outcome.stop) return {};
    Json out = Json::object();
    out.set("code", outcome.stop->code ? Json(static_cast<std::int64_t>(*outcome.stop->code)) : Json());
    out.set("error", outcome.stop->error);
    out.set("message", outcome.got);
    return out;
}

std::size_t counted(const std::vector<Outcome>& results, Status status) {
    return static_cast<std::size_t>(std::ranges::count(results, status, &Outcome::status));
}

std::size_t counted(const Run& run, Status status) { return counted(run.results, status); }

}  // namespace

RunLogFile::RunLogFile(const std::string& path) : path_(path) {
    if (path.empty()) return;
    // Opening need not set errno, so clearing it first keeps an older error out of the message;
    // with 0 left, fail uses its general words.
    errno = 0;
    file_.open(filePath(path), std::ios::binary | std::ios::trunc);
    if (!file_) fail();
}

void RunLogFile::write(const std::string& whole) {
    if (path_.empty()) return;
    file_ << whole;
    // Buffered text may fail only when it is handed to the system. Flushing here brings that out
    // while it can still throw; the stream's destructor would say nothing.
    file_.flush();
    if (!file_) fail();
}

void RunLogFile::fail() const {
    const std::string reason = errno != 0 ? std::generic_category().message(errno) : "the write failed";
    throw OutputError("cannot write the log " + path_ + ": " + reason);
}

std::vector<Cause> causes(const Run& run) {
    std::vector<Cause> found;
    for (const Outcome& r : run.results) {
        if (!r.stop || r.stop->cause.empty()) continue;
        // Three checks stopped in the same call by the same cause make one entry with three names;
        // a different call starts a new entry. Stops with an empty cause are passed over above.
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

bool anyVerdict(const std::vector<Outcome>& results) {
    return counted(results, Status::Passed) + counted(results, Status::Failed) > 0;
}

int exitCode(const std::vector<Outcome>& results) {
    // Failure is tested first, so one failed check outweighs any number passed. With no failure, 0
    // needs at least one pass; a run of skipped checks gives kExitNothingChecked.
    if (counted(results, Status::Failed) > 0) return kExitChecksFailed;
    return anyVerdict(results) ? 0 : kExitNothingChecked;
}

// Ran means not skipped. For 12 results with 3 skipped and 1 failed this gives 9 of 12 checks ran:
// 8 passed, 1 failed; 3 skipped.
std::string summaryLine(const Run& run) {
    const std::size_t skippedChecks = counted(run, Status::Skipped);
    return std::to_string(run.results.size() - skippedChecks) + " of " + std::to_string(run.results.size()) +
           " checks ran: " + std::to_string(counted(run, Status::Passed)) + " passed, " +
           std::to_string(counted(run, Status::Failed)) + " failed; " + std::to_string(skippedChecks) +
           " skipped; in " + seconds(run.seconds);
}

std::string summaryNotes(const Run& run) {
    std::string out;
    for (const Cause& cause : causes(run)) {
        std::string names;
        for (const std::string& name : cause.checks) names += (names.empty() ? "" : ", ") + name;
        // A cause shared by two checks begins with one cause stopped 2 checks, a cause with one
        // check with stopped 1 check; then come the cause, the call and the names.
        out += (cause.checks.size() > 1 ? "one cause stopped " + std::to_string(cause.checks.size()) + " checks: "
                                        : "stopped 1 check: ") +
               cause.what + ", in " + cause.call + ": " + names + "\n";
    }
    if (!anyVerdict(run.results)) out += "no check ran to a verdict: this run passes nothing\n";
    for (const std::string& left : run.leftOut) out += "not checked: " + left + "\n";
    return out;
}

std::string runHeader(const Run& run) {
    std::string out = "refhost validate, strictness " + std::to_string(run.strictness) + "\n";
    out += "  machine     " + run.machine.system + (run.machine.wine ? " (Wine " + *run.machine.wine + ")" : "") +
           ", " + run.machine.processor + "\n";
    out += fileLine("library     ", run.library);
    out += fileLine("value text  ", run.valueText);
    // KOVASK_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    out += "  refhost     " + run.refhost + " (version " KOVASK_VERSION ")\n";
    out += "  scratch     " + run.scratch + " (removed at the end of the run)\n";
    out += "  seed        " + std::to_string(run.seed) + ", repeat " + std::to_string(run.repeat) +
           " (--seed and --repeat run the threads' calls in this order again)\n";
    return out + "\n";
}

namespace {
std::string checkLines(const Outcome& o) {
    char line[256];
    // The widths are minimums that line up the columns. The string from seconds lives until the
    // end of this statement, long enough for c_str.
    std::snprintf(line, sizeof(line), "  %-8s %-44s %6zu cases %8s\n",
                  o.status == Status::Failed ? "FAILED" : statusWord(o.status), o.check->name, o.cases,
                  seconds(o.seconds).c_str());
    std::string out = line;
    // The detail is shown whatever the status; the lines after the next test are for failures
    // alone.
    if (!o.detail.empty()) out += "           " + o.detail + "\n";
    if (o.status != Status::Failed) return out;
    if (!o.expected.empty()) out += "           expected: " + o.expected + "\n";
    if (!o.got.empty()) out += "           got:      " + o.got + "\n";
    if (o.failedCases > 1) out += "           (" + std::to_string(o.failedCases) + " cases failed)\n";
    return out;
}
}  // namespace

// What a library wrote stands in the lines as it came; the log stays UTF-8 all the same.
std::string checkText(const Outcome& outcome) { return validUtf8(checkLines(outcome)); }

std::string runText(const Run& run, bool onlyFailed) {
    std::string out = runHeader(run);
    // The filter hides blocks only: the summary below still counts all results.
    for (const Outcome& r : run.results) {
        if (!onlyFailed || r.status == Status::Failed) out += checkText(r);
    }
    return out + "\n" + summaryLine(run) + "\n" + validUtf8(summaryNotes(run));
}

Json runJson(const Run& run) {
    Json out = Json::object();
    out.set("format", kJsonFormat);
    out.set("command", "validate");
    Json machine = Json::object();
    machine.set("system", run.machine.system);
    machine.set("wine", run.machine.wine ? Json(*run.machine.wine) : Json());
    machine.set("processor", run.machine.processor);
    out.set("machine", machine);
    out.set("library", fileJson(run.library));
    out.set("valueText", fileJson(run.valueText));
    Json refhost = Json::object();
    refhost.set("path", run.refhost);
    refhost.set("version", KOVASK_VERSION);
    out.set("refhost", refhost);
    out.set("strictness", run.strictness);
    out.set("scratch", run.scratch);
    out.set("seed", static_cast<std::int64_t>(run.seed));
    out.set("repeat", run.repeat);
    out.set("include", orNull(run.include));
    out.set("exclude", orNull(run.exclude));
    Json checks = Json::array();
    for (const Outcome& o : run.results) {
        const bool failed = o.status == Status::Failed;
        Json check = Json::object();
        check.set("name", o.check->name);
        check.set("description", o.check->description);
        check.set("fromStrictness", o.check->fromStrictness);
        check.set("status", statusWord(o.status));
        check.set("detail", orNull(o.detail));
        // Filled for failures only, whatever texts another outcome holds.
        check.set("expected", failed ? orNull(o.expected) : Json());
        check.set("got", failed ? orNull(o.got) : Json());
        check.set("cases", static_cast<std::int64_t>(o.cases));
        check.set("failedCases", static_cast<std::int64_t>(o.failedCases));
        check.set("ended", stopJson(o));
        check.set("seconds", o.seconds);
        checks.push(check);
    }
    out.set("checks", checks);
    Json summary = Json::object();
    summary.set("passed", static_cast<std::int64_t>(counted(run, Status::Passed)));
    summary.set("failed", static_cast<std::int64_t>(counted(run, Status::Failed)));
    summary.set("skipped", static_cast<std::int64_t>(counted(run, Status::Skipped)));
    // Skipped outcomes are part of the same list, so this unsigned subtraction cannot go below
    // zero.
    summary.set("ran", static_cast<std::int64_t>(run.results.size() - counted(run, Status::Skipped)));
    summary.set("seconds", run.seconds);
    Json causeList = Json::array();
    for (const Cause& cause : causes(run)) {
        Json one = Json::object();
        one.set("call", cause.call);
        one.set("cause", cause.what);
        Json names = Json::array();
        for (const std::string& name : cause.checks) names.push(name);
        one.set("checks", names);
        causeList.push(one);
    }
    summary.set("causes", causeList);
    Json left = Json::array();
    // Taken straight from run.leftOut; skipped checks appear in their own entries above.
    for (const std::string& what : run.leftOut) left.push(what);
    summary.set("leftOut", left);
    out.set("summary", summary);
    return out;
}

}  // namespace refhost::validate
