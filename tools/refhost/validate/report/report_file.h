// A file a run writes for its user (the log, the JUnit report): opened before the run, so
// that a path that cannot be written is found first, and written with the system's line
// ends, so that Notepad shows the lines of a log under Windows.
#pragma once

#include <fstream>
#include <string>

namespace refhost::validate {

// `text` with the system's line ends: CRLF under Windows, LF elsewhere.
std::string withSystemLineEnds(const std::string& text);

class ReportFile {
public:
    // Nothing for an empty `path`; OutputError with the system's reason when it cannot be
    // opened. `what` names it in that error ("the log").
    ReportFile(const std::string& path, std::string what);
    // The whole text, once.
    void write(const std::string& whole);

private:
    [[noreturn]] void fail() const;
    std::string path_;
    std::string what_;
    std::ofstream file_;
};

}  // namespace refhost::validate
