#include "refhost/validate/run/result_lines.h"

#include <cstdio>
#include <sstream>

namespace refhost::validate {
namespace {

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
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[++i] == 'n' ? '\n' : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* statusWord(Status status) {
    return status == Status::Passed ? "passed" : status == Status::Failed ? "failed" : "skipped";
}

}  // namespace

void writeStep(const LineFile& file, const std::string& what) { file.line("step " + escaped(what)); }

void writeFault(const LineFile& file, std::uint32_t code) { file.line("fault " + std::to_string(code)); }

void writeSignal(const LineFile& file, int number) { file.line("signal " + std::to_string(number)); }

void writeFaultAt(const LineFile& file, const std::string& where) { file.line("at " + escaped(where)); }

void writeFaultPast(const LineFile& file, const std::string& what) { file.line("past " + escaped(what)); }

void writeOutcome(const LineFile& file, const Outcome& outcome) {
    file.line(std::string("status ") + statusWord(outcome.status));
    file.line("cases " + std::to_string(outcome.cases) + " " + std::to_string(outcome.failedCases));
    file.line("detail " + escaped(outcome.detail));
    file.line("expected " + escaped(outcome.expected));
    file.line("got " + escaped(outcome.got));
    file.line("end");
}

Reported readReported(const std::string& text) {
    Reported reported;
    Outcome outcome;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : unescaped(line.substr(space + 1));
        if (key == "step") {
            reported.lastStep = value;
        } else if (key == "fault") {
            reported.fault = static_cast<std::uint32_t>(std::stoul(value));
        } else if (key == "signal") {
            reported.signal = std::stoi(value);
        } else if (key == "at") {
            reported.faultAt = value;
        } else if (key == "past") {
            reported.faultPast = value;
        } else if (key == "status") {
            outcome.status = value == "passed" ? Status::Passed : value == "failed" ? Status::Failed : Status::Skipped;
        } else if (key == "cases") {
            std::sscanf(value.c_str(), "%zu %zu", &outcome.cases, &outcome.failedCases);
        } else if (key == "detail") {
            outcome.detail = value;
        } else if (key == "expected") {
            outcome.expected = value;
        } else if (key == "got") {
            outcome.got = value;
        } else if (key == "end") {
            reported.outcome = outcome;
        }
    }
    return reported;
}

}  // namespace refhost::validate
