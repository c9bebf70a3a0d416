// What a validation's reports say of its results: how many checks ran to a verdict, the
// one cause behind several crashed checks, the call a step names, the checks skipped
// alike in one entry, everything not checked, no count of cases for a stopped check; and
// that what a library wrote stays readable in valid UTF-8 and in XML.
#include <gtest/gtest.h>

#include "refhost/output/json.h"
#include "refhost/shell/exit_codes.h"
#include "refhost/validate/report/json_report.h"
#include "refhost/validate/report/junit_report.h"
#include "refhost/validate/report/run.h"
#include "refhost/validate/report/text_report.h"
#include "refhost/validate/run/runner.h"

using namespace refhost;
using namespace refhost::validate;

namespace {

// Builds outcomes by hand and passes them to the summary, text, JSON and JUnit functions, so no
// check function is ever run here and the table can hold null ones. Outcomes point into this table
// instead of copying from it, so its entries must outlive every run built from them. The ids
// matter to the expected texts: the part before the dot is what skipped checks are folded under
// and what JUnit shows as the class name.
const Check kChecks[] = {{"a.one", "", 1, nullptr},
                         {"a.two", "", 1, nullptr},
                         {"a.three", "", 1, nullptr},
                         {"kovask.one", "", 1, nullptr},
                         {"kovask.two", "", 1, nullptr}};

// The call is kept only together with a cause: with an empty cause no stop is set, and the outcome
// reads as a check that ended by itself. The case count is always 3, so a test about missing
// counts has to reset it.
Outcome result(const Check& check, Status status, const std::string& call = {}, const std::string& cause = {}) {
    Outcome r;
    // Keeps the address, so the argument must be a lasting object; a temporary would bind to the
    // reference and leave this pointer dangling.
    r.check = &check;
    r.status = status;
    r.cases = 3;
    if (!cause.empty())
        r.stop =
            Stop{.code = 0xC0000005, .error = "accessViolation", .call = call, .cause = cause, .at = {}, .past = {}};
    return r;
}

TEST(ValidationSummary, OneCauseStandsOnceWithEveryCheckItStopped) {
    validate::Run run;
    const std::string fault = "access violation (0xC0000005) at Fixture.dll+0x1547";
    run.results = {result(kChecks[0], Status::Failed, "GetCompo", fault),
                   result(kChecks[1], Status::Failed, "PrintCompo", fault),
                   result(kChecks[2], Status::Failed, "GetCompo", fault)};
    // Three crashes share one fault text but give two entries, because the call is part of what
    // makes a cause the same: GetCompo gathers the first and third check, PrintCompo keeps the
    // second.
    const std::vector<Cause> found = causes(run);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].call, "GetCompo");
    EXPECT_EQ(found[0].checks, (std::vector<std::string>{"a.one", "a.three"}));
    EXPECT_EQ(found[1].checks, (std::vector<std::string>{"a.two"}));
    EXPECT_NE(summaryNotes(run).find("one cause stopped 2 checks: " + fault + ", in GetCompo: a.one, a.three"),
              std::string::npos);
}

TEST(ValidationSummary, ARunThatSkippedEverythingSaysNothingRan) {
    validate::Run run;
    run.results = {result(kChecks[0], Status::Skipped), result(kChecks[1], Status::Skipped)};
    EXPECT_FALSE(anyVerdict(run.results));
    EXPECT_EQ(exitCode(run.results), kExitNothingChecked);
    EXPECT_EQ(summaryLine(run), "0 of 2 checks ran: 0 passed, 0 failed; 2 skipped; in 0.00 s");
    EXPECT_NE(summaryNotes(run).find("no check ran to a verdict"), std::string::npos);
    // One verdict among skipped checks is enough to leave the "nothing checked" exit code: a
    // failure gives the failed code, and the same outcome turned to passed gives 0 despite the two
    // skips.
    run.results.push_back(result(kChecks[2], Status::Failed));
    EXPECT_TRUE(anyVerdict(run.results));
    EXPECT_EQ(exitCode(run.results), kExitChecksFailed);
    run.results.back().status = Status::Passed;
    EXPECT_EQ(exitCode(run.results), 0);
}

TEST(ValidationSummary, TheCallIsTheFirstExportTheStepNames) {
    const struct {
        const char* step;
        const char* call;
    } cases[] = {
        {"GetCompo, language 9, capacity 1, into a buffer of exactly that size", "GetCompo"},
        {"after PrintCompo, line -1: SupImage on another thread", "PrintCompo"},
        {"PElectro, attaching to the host's window and library table", "PElectro"},
        {"loading Fixture.dll", "loading Fixture.dll"},
    };
    // The earliest export name wins, so the second step gives PrintCompo although SupImage
    // follows; a step that names no export comes back whole.
    for (const auto& c : cases) EXPECT_EQ(callOf(c.step), c.call) << c.step;
}

// Well-formed sequences of one to four bytes pass unchanged, while each byte of a malformed one is
// escaped by itself in uppercase hex.
TEST(ValidUtf8, BytesThatAreNoTextShowEscaped) {
    const struct {
        std::string given;
        std::string shown;
    } cases[] = {
        {"Kovask", "Kovask"},
        {"uml_\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "uml_\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"caf\xE9", "caf\\xE9"},              // Latin-1, not UTF-8
        {"\xC0\xAF", "\\xC0\\xAF"},           // an overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
        {"end \xE2\x82", "end \\xE2\\x82"},   // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(validUtf8(c.given), c.shown) << c.shown;
}

Outcome skippedBecause(const Check& check, const std::string& why) {
    Outcome r = result(check, Status::Skipped);
    r.detail = why;
    return r;
}

// Advances by one character after each hit, so overlapping matches count: "aa" occurs twice in
// "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(ValidationSummary, ChecksSkippedAlikeStandInOneEntryAndAmongWhatWasNotChecked) {
    validate::Run run;
    // The two checks with the same reason stand first and last, which shows that grouping does not
    // depend on their being neighbours.
    run.results = {skippedBecause(kChecks[3], "not Kovask"), result(kChecks[0], Status::Passed),
                   skippedBecause(kChecks[1], "Windows only"), skippedBecause(kChecks[4], "not Kovask")};
    const std::string text = skippedText(run.results);
    EXPECT_EQ(occurrences(text, "  skipped  "), 2u) << text;
    EXPECT_EQ(occurrences(text, "not Kovask"), 1u) << text;
    EXPECT_NE(text.find("  skipped  kovask.{one, two} (2 checks)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  skipped  a.two\n"), std::string::npos) << text;
    // Entries follow the first appearance in the results, not the alphabet, and a group of one
    // keeps its full id and the singular wording.
    EXPECT_EQ(notChecked(run),
              (std::vector<std::string>{"the skipped checks kovask.{one, two}", "the skipped check a.two"}));
}

TEST(ValidationSummary, APartACheckDidNotRunIsNotCheckedEvenWhenItPassed) {
    validate::Run run;
    // What the run as a whole left out is listed first and without an id; what a single check left
    // out follows, prefixed with that check's id.
    run.leftOut = {"every capacity (from strictness 8)"};
    run.results = {result(kChecks[0], Status::Passed)};
    run.results[0].notChecked = {"the rounds: the system gives no count of GDI objects"};
    EXPECT_EQ(notChecked(run),
              (std::vector<std::string>{"every capacity (from strictness 8)",
                                        "a.one: the rounds: the system gives no count of GDI objects"}));
    EXPECT_NE(summaryNotes(run).find("not checked: a.one: the rounds"), std::string::npos);
    // The check's own text already names it, so here the note carries no id, unlike in the
    // summary.
    EXPECT_NE(checkText(run.results[0]).find("not checked: the rounds"), std::string::npos);
}

TEST(ValidationReport, ACheckWhoseProcessWasStoppedCountsNoCases) {
    const struct {
        const char* error;
        const char* shown;
    } cases[] = {{"accessViolation", "crashed"}, {"signal", "crashed"}, {"timeLimit", "no return"}};
    for (const auto& c : cases) {
        Outcome stopped = result(kChecks[0], Status::Failed, "GetCompo", "the cause");
        stopped.cases = 0;
        // Dereferencing the stop is valid only because a cause was passed to the helper above.
        stopped.stop->error = c.error;
        const std::string text = checkText(stopped);
        EXPECT_EQ(text.find("cases"), std::string::npos) << text;
        EXPECT_NE(text.find(c.shown), std::string::npos) << text;
        validate::Run run;
        run.results = {stopped};
        // The JSON keeps the key and gives null, so a reader can tell an unknown count from a
        // count of zero.
        EXPECT_NE(runJson(run).dump().find("\"cases\": null"), std::string::npos) << c.error;
    }
    EXPECT_NE(checkText(result(kChecks[0], Status::Passed)).find(" 3 cases "), std::string::npos);
}

TEST(ValidationReport, JunitTextIsEscapedForXml) {
    validate::Run run;
    run.results = {result(kChecks[0], Status::Failed)};
    // The blank after \x01 is needed: a hex escape takes every hex digit that follows, so "ca"
    // would otherwise become part of it.
    run.results[0].detail = "a<b & \"c\" 'd'\x01 caf\xE9";
    const std::string xml = runJunit(run);
    // XML 1.0 has no way to carry the control character 0x01, not even as a character reference,
    // so it appears as visible backslash text, like the stray Latin-1 byte.
    EXPECT_NE(xml.find("message=\"a&lt;b &amp; &quot;c&quot; &apos;d&apos;\\x01 caf\\xE9\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<testcase name=\"a.one\" classname=\"a\""), std::string::npos) << xml;
}

}  // namespace
