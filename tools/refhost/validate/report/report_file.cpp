/*
 * Opens a report early and writes it whole later; without a path both steps do nothing, and a
 * stream failure in either throws.
 */
#include "refhost/validate/report/report_file.h"

#include <cerrno>
#include <system_error>

#include "refhost/shell/exit_codes.h"
#include "refhost/validate/run/file_path.h"

namespace refhost::validate {

ReportFile::ReportFile(const std::string& path, std::string what) : path_(path), what_(std::move(what)) {
    if (path.empty()) return;
    // Cleared so that fail does not give a reason left by an earlier call.
    errno = 0;
    file_.open(filePath(path), std::ios::binary | std::ios::trunc);
    if (!file_) fail();
}

void ReportFile::write(const std::string& whole) {
    if (path_.empty()) return;
    file_ << withSystemLineEnds(whole);
    file_.flush();
    if (!file_) fail();
}

void ReportFile::fail() const {
    const std::string reason = errno != 0 ? std::generic_category().message(errno) : "the write failed";
    throw OutputError("cannot write " + what_ + " " + path_ + ": " + reason);
}

}  // namespace refhost::validate
