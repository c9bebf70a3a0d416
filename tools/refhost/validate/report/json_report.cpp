/*
 * Builds the JSON form of a finished Run as one tree: the facts of the run first, then an object
 * per outcome, then a summary counted from those same outcomes. Small helpers turn missing values
 * into an empty Json, so a key is present even when there is nothing to say. Causes and unchecked
 * parts are worked out from the run while the summary is built.
 */
#include "refhost/validate/report/json_report.h"

namespace refhost::validate {
namespace {

Json orNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

Json strings(const std::vector<std::string>& texts) {
    Json list = Json::array();
    for (const std::string& text : texts) list.push(text);
    return list;
}

// A file without a digest keeps its path and gets empty size and sha256 values; both hang on the
// one optional, so they are present or absent together.
Json fileJson(const LibraryFile& file) {
    Json out = Json::object();
    out.set("path", file.path);
    out.set("size", file.digest ? Json(static_cast<std::int64_t>(file.digest->size)) : Json());
    out.set("sha256", file.digest ? Json(file.digest->sha256) : Json());
    return out;
}

// Like an error the plug-in raises: its code, its kind in a word, the sentence shown.
Json stopJson(const Outcome& outcome) {
    // No stop means an empty value rather than an object with blank fields. Within a stop the code
    // is optional on its own, and the message comes from the outcome's got text.
    if (!outcome.stop) return {};
    Json out = Json::object();
    out.set("code", outcome.stop->code ? Json(static_cast<std::int64_t>(*outcome.stop->code)) : Json());
    out.set("error", outcome.stop->error);
    out.set("message", outcome.got);
    return out;
}

}  // namespace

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
    refhost.set("version", refhostVersion());
    out.set("refhost", refhost);
    out.set("strictness", run.strictness);
    out.set("scratch", run.scratch);
    // An unsigned 32-bit seed fits in a signed 64-bit number unchanged, so it can go back to
    // --seed as it was.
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
        // Expected and got are filled for failures only, whatever texts another outcome holds.
        check.set("expected", failed ? orNull(o.expected) : Json());
        check.set("got", failed ? orNull(o.got) : Json());
        // A check whose process was stopped counted no cases it could report.
        check.set("cases", o.stop ? Json() : Json(static_cast<std::int64_t>(o.cases)));
        check.set("failedCases", o.stop ? Json() : Json(static_cast<std::int64_t>(o.failedCases)));
        check.set("notChecked", strings(o.notChecked));
        check.set("ended", stopJson(o));
        check.set("seconds", o.seconds);
        checks.push(check);
    }
    out.set("checks", checks);
    Json summary = Json::object();
    const auto count = [&](Status status) { return static_cast<std::int64_t>(counted(run.results, status)); };
    summary.set("passed", count(Status::Passed));
    summary.set("failed", count(Status::Failed));
    summary.set("skipped", count(Status::Skipped));
    // The size is made signed before the subtraction; 12 results with 3 skipped give 9.
    summary.set("ran", static_cast<std::int64_t>(run.results.size()) - count(Status::Skipped));
    summary.set("seconds", run.seconds);
    Json causeList = Json::array();
    for (const Cause& cause : causes(run)) {
        Json one = Json::object();
        one.set("call", cause.call);
        one.set("cause", cause.what);
        one.set("checks", strings(cause.checks));
        causeList.push(one);
    }
    summary.set("causes", causeList);
    // Wider than run.leftOut: notChecked adds the parts single checks missed and the names of
    // skipped checks.
    summary.set("leftOut", strings(notChecked(run)));
    out.set("summary", summary);
    return out;
}

}  // namespace refhost::validate
