// What a validation's summary says of its results: how many checks ran to a verdict, the
// one cause behind several crashed checks, the call a step names; and that what a
// library wrote stays readable in valid UTF-8.
#include "refhost/validate/report/run_log.h"

#include <gtest/gtest.h>

#include "refhost/output/json.h"
#include "refhost/shell/exit_codes.h"

using namespace refhost;
using namespace refhost::validate;

namespace {

const Check kChecks[] = {{"a.one", "", 1, nullptr}, {"a.two", "", 1, nullptr}, {"a.three", "", 1, nullptr}};

Outcome result(const Check& check, Status status, const std::string& call = {}, const std::string& cause = {}) {
    Outcome r;
    r.check = &check;
    r.status = status;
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
    for (const auto& c : cases) EXPECT_EQ(callOf(c.step), c.call) << c.step;
}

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

}  // namespace
