/*
 * Writes the run as XML by joining strings, so a valid report rests on values passing through xml,
 * by way of attribute or directly. runJunit puts out the counts, then the properties, then one
 * test case per outcome in run order. The counts are worked out before the elements because they
 * stand in the opening tags of both the outer and the inner suite.
 */
#include "refhost/validate/report/junit_report.h"

#include <cstdio>

#include "refhost/output/json.h"

namespace refhost::validate {
namespace {

// Text as XML takes it in an attribute or an element: valid UTF-8, the five marks as
// entities, tab and line end as references, and the control characters XML 1.0 cannot hold
// as "\xNN", as the log shows them.
std::string xml(const std::string& text) {
    std::string out;
    for (const char c : validUtf8(text)) {
        // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative
        // and pass for a control character below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else if (c == '\'') {
            out += "&apos;";
        } else if (c == '\n' || c == '\t') {
            // As references: a reader turns a raw tab or line end in an attribute into a blank.
            out += c == '\n' ? "&#10;" : "&#9;";
        } else if (byte < 0x20) {
            // Byte 0x1B becomes the four characters \x1B, which with the closing zero fit the
            // eight bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// The leading space lets calls be chained straight after a tag name. Only the value is escaped, so
// the name has to be a plain XML name.
std::string attribute(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + xml(value) + "\"";
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", value);
    return text;
}

std::string fileName(const std::string& path) {
    // Both separators count, so a Windows path is cut on any system: C:\libs\a.dll gives a.dll,
    // and a path without a separator stays whole.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string property(const char* name, const std::string& value) {
    return "      <property" + attribute("name", name) + attribute("value", value) + "/>\n";
}

std::string properties(const Run& run) {
    std::string out = "    <properties>\n";
    out += property("library", run.library.path);
    if (run.library.digest) out += property("library.sha256", run.library.digest->sha256);
    out += property("valueText", run.valueText.path);
    out += property("strictness", std::to_string(run.strictness));
    out += property("seed", std::to_string(run.seed));
    out += property("refhost.version", refhostVersion());
    out += property("machine", run.machine.system + (run.machine.wine ? " (Wine " + *run.machine.wine + ")" : ""));
    return out + "    </properties>\n";
}

// A failure's text as the log gives it: the case, what was expected and what came.
std::string failureText(const Outcome& o) {
    std::string text = o.detail + "\nexpected: " + o.expected + "\ngot:      " + o.got;
    if (o.failedCases > 1) text += "\n(" + std::to_string(o.failedCases) + " cases failed)";
    return text;
}

std::string testCase(const Outcome& o) {
    const std::string name = o.check->name;
    // The class name is the part before the first dot, frame for frame.registers-kept; without a
    // dot find gives npos and the whole name is taken.
    std::string out = "    <testcase" + attribute("name", name) +
                      attribute("classname", name.substr(0, name.find('.'))) + attribute("time", seconds(o.seconds));
    std::string inside;
    if (o.status == Status::Failed) {
        // A check that was stopped gives the stop's error as the failure type, any other the
        // status word.
        inside += "      <failure" + attribute("message", o.detail) +
                  attribute("type", o.stop ? o.stop->error : statusWord(o.status)) + ">" + xml(failureText(o)) +
                  "</failure>\n";
    } else if (o.status == Status::Skipped) {
        inside += "      <skipped" + attribute("message", o.detail) + "/>\n";
    }
    std::string said;
    // A passed check's note has no attribute of its own, so it goes to system-out along with the
    // parts not checked.
    if (o.status == Status::Passed && !o.detail.empty()) said += o.detail + "\n";
    for (const std::string& part : o.notChecked) said += "not checked: " + part + "\n";
    if (!said.empty()) inside += "      <system-out>" + xml(said) + "</system-out>\n";
    // With nothing inside, the element closes itself.
    return out + (inside.empty() ? "/>\n" : ">\n" + inside + "    </testcase>\n");
}

}  // namespace

std::string runJunit(const Run& run) {
    const std::string tests = std::to_string(run.results.size());
    const std::string failures = std::to_string(counted(run.results, Status::Failed));
    const std::string skipped = std::to_string(counted(run.results, Status::Skipped));
    // Failed outcomes count as failures, stopped ones included, so errors stays 0.
    const std::string counts = attribute("tests", tests) + attribute("failures", failures) + attribute("errors", "0") +
                               attribute("skipped", skipped) + attribute("time", seconds(run.seconds));
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<testsuites" + attribute("name", "refhost validate") + counts + ">\n";
    out += "  <testsuite" + attribute("name", "refhost validate " + fileName(run.library.path)) + counts + ">\n";
    out += properties(run);
    for (const Outcome& o : run.results) out += testCase(o);
    return out + "  </testsuite>\n</testsuites>\n";
}

}  // namespace refhost::validate
