/*
 * Writes and reads the lines by which a check's process reports to the runner, each a key, a space
 * and an escaped value. The closing "end" line decides how a text is read: with it the outcome
 * counts as complete, without it only the last step and the fault lines are kept. Writer and
 * reader must agree on the keys and the escapes.
 */
#include "refhost/validate/run/result_lines.h"

#include <cstdio>
#include <sstream>

namespace refhost::validate {
namespace {

// Backslashes are doubled so that they cannot be taken for an escape: the text C:\new is written
// C:\\new, while a real newline becomes \n.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that ends the text has nothing to escape and is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

void writeStep(const LineFile& file, const std::string& what) { file.line("step " + escaped(what)); }

void writeFaultAt(const LineFile& file, const std::string& where) { file.line("at " + escaped(where)); }

void writeFaultPast(const LineFile& file, const std::string& what) { file.line("past " + escaped(what)); }

void writeOutcome(const LineFile& file, const Outcome& outcome) {
    file.line(std::string("status ") + statusWord(outcome.status));
    file.line("cases " + std::to_string(outcome.cases) + " " + std::to_string(outcome.failedCases));
    file.line("detail " + escaped(outcome.detail));
    file.line("expected " + escaped(outcome.expected));
    file.line("got " + escaped(outcome.got));
    for (const std::string& part : outcome.notChecked) file.line("unchecked " + escaped(part));
    // Must come last, since readOutcome trusts the lines before it only when it finds this one.
    file.line("end");
}

Outcome readOutcome(const std::string& text) {
    Outcome outcome;
    Stop stop;
    bool ended = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        // Only the first space separates, so "cases 12 3" gives the value "12 3"; a line without a
        // space, such as "end", has an empty value.
        const std::string value = space == std::string::npos ? "" : unescaped(line.substr(space + 1));
        if (key == "step") {
            // Each step replaces the one before, which leaves the last one reached.
            outcome.step = value;
        } else if (key == "at") {
            stop.at = value;
        } else if (key == "past") {
            stop.past = value;
        } else if (key == "status") {
            outcome.status = statusNamed(value);
        } else if (key == "cases") {
            std::sscanf(value.c_str(), "%zu %zu", &outcome.cases, &outcome.failedCases);
        } else if (key == "detail") {
            outcome.detail = value;
        } else if (key == "expected") {
            outcome.expected = value;
        } else if (key == "got") {
            outcome.got = value;
        } else if (key == "unchecked") {
            outcome.notChecked.push_back(value);
        } else if (key == "end") {
            ended = true;
        }
    }
    if (ended) return outcome;
    // Starts afresh, so that the status or counts of a half-written outcome are not taken for a
    // verdict.
    Outcome cut;
    cut.step = outcome.step;
    cut.stop = stop;
    return cut;
}

}  // namespace refhost::validate
