// Inside the process runner (process_win32.cpp, process_posix.cpp): the watch on a running
// check's time limit, which both platforms ask in the same way.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "refhost/validate/run/process.h"

namespace refhost::validate {

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether a running process has met its time limit: asked again and again while it runs.
class Watch {
public:
    Watch(const std::string& reports, const TimeLimit& limit) : reports_(reports), limit_(limit) {}
    // Nothing while the process may go on; else how it met the limit.
    std::optional<Exit::How> over() {
        const std::uint64_t size = fileSize(reports_);
        if (size != size_) {
            size_ = size;
            lastGrowth_ = std::chrono::steady_clock::now();
        }
        if (secondsSince(began_) > limit_.whole) return Exit::How::TimedOut;
        if (size_ > 0 && secondsSince(lastGrowth_) > limit_.quiet) return Exit::How::Quiet;
        return std::nullopt;
    }
    [[nodiscard]] double seconds() const { return secondsSince(began_); }

private:
    const std::string& reports_;
    TimeLimit limit_;
    std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastGrowth_ = began_;
    std::uint64_t size_ = 0;
};

}  // namespace refhost::validate
