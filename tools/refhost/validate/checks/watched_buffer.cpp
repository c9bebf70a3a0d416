// The one watched buffer of a check's process, which the fault watch asks about when a
// fault ends the process: a check's calls run one at a time.
#include <atomic>

#include "refhost/validate/checks/check.h"

namespace refhost::validate {
namespace {

std::atomic<std::uintptr_t> watchedEnd{0};
std::atomic<std::int64_t> watchedCapacity{0};

constexpr std::uintptr_t kGuardPage = 4096;

}  // namespace

WatchedBuffer::WatchedBuffer(std::uintptr_t end, std::int64_t capacity) {
    watchedCapacity = capacity;
    watchedEnd = end;
}

WatchedBuffer::~WatchedBuffer() { watchedEnd = 0; }

std::int64_t capacityPassedAt(std::uintptr_t accessed) {
    const std::uintptr_t end = watchedEnd;
    if (end == 0 || accessed < end || accessed >= end + kGuardPage) return -1;
    return watchedCapacity;
}

std::string pastWatchedEnd(std::optional<std::uintptr_t> accessed, bool write) {
    const std::int64_t capacity = accessed ? capacityPassedAt(*accessed) : -1;
    if (capacity < 0) return {};
    return std::string(write ? "wrote" : "read") + " past the end of a buffer of capacity " + std::to_string(capacity);
}

}  // namespace refhost::validate
