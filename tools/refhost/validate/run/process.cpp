/*
 * Holds what is the same on both platforms: the time limit's bookkeeping, the loop that runs one
 * child to its end, and reading a whole file. The watch judges a process by the size of its report
 * file, so a process that keeps writing steps stays within the quiet limit.
 */
#include "refhost/validate/run/process.h"

#include <fstream>
#include <sstream>

#include "refhost/validate/run/file_path.h"

namespace refhost::validate {
namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Watch::Watch(std::string reports, const TimeLimit& limit) : reports_(std::move(reports)), limit_(limit) {}

// Any change of size restarts the quiet time. With a quiet limit of 10 s and the last growth at 42
// s, a call at 53 s returns Quiet.
std::optional<Exit::How> Watch::over() {
    const std::uint64_t size = fileSize(reports_);
    if (size != size_) {
        size_ = size;
        lastGrowth_ = std::chrono::steady_clock::now();
    }
    if (secondsSince(began_) > limit_.whole) return Exit::How::TimedOut;
    // An empty file does not count as quiet, so a slow start is bounded by the whole limit only.
    if (size_ > 0 && secondsSince(lastGrowth_) > limit_.quiet) return Exit::How::Quiet;
    return std::nullopt;
}

void Watch::start() {
    began_ = std::chrono::steady_clock::now();
    lastGrowth_ = began_;
}

double Watch::seconds() const { return secondsSince(began_); }

Exit runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                const std::string& reports, const TimeLimit& limit) {
    Child child(program, args, output, reports, limit);
    child.run();
    std::vector<Child*> running{&child};
    for (;;) {
        if (const std::optional<Exit> exit = child.ended()) return *exit;
        awaitAny(running);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream file(filePath(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace refhost::validate
