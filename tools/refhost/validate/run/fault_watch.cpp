#include "refhost/validate/run/fault_watch.h"

#include <atomic>
#include <cstdio>

#include "refhost/validate/run/binary_kind.h"
#include "refhost/validate/run/result_lines.h"

namespace refhost::validate {
namespace {

// The one watched buffer of this process: a check's calls run one at a time.
std::atomic<std::uintptr_t> watchedEnd{0};
std::atomic<std::int64_t> watchedCapacity{0};

constexpr std::uintptr_t kGuardPage = 4096;

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

void watchBufferEnd(std::uintptr_t end, std::int64_t capacity) {
    watchedCapacity = capacity;
    watchedEnd = end;
}

void watchNoBuffer() { watchedEnd = 0; }

std::int64_t capacityPassedAt(std::uintptr_t accessed) {
    const std::uintptr_t end = watchedEnd;
    if (end == 0 || accessed < end || accessed >= end + kGuardPage) return -1;
    return watchedCapacity;
}

std::string pastWatchedEnd(const FaultSite& site) {
    const std::int64_t capacity = site.accessed ? capacityPassedAt(*site.accessed) : -1;
    if (capacity < 0) return {};
    return std::string(site.write ? "wrote" : "read") + " past the end of a buffer of capacity " +
           std::to_string(capacity);
}

std::string describedModuleOffset(const std::string& module, std::uintptr_t offset) {
    std::string problem;
    const std::optional<BinaryKind> kind = binaryKind(module, problem);
    const std::size_t slash = module.find_last_of("/\\");
    std::string text = module.substr(slash == std::string::npos ? 0 : slash + 1) + "+" + hex(offset);
    if (kind && kind->imageBase != 0) text += " (file address " + hex(kind->imageBase + offset) + ")";
    return text;
}

void writeFaultSite(const LineFile& file, const FaultSite& site) {
    if (site.signal) {
        writeSignal(file, *site.signal);
    } else {
        writeFault(file, site.code);
    }
    const std::string at = site.instruction != 0 ? moduleOffset(site.instruction) : "";
    if (!at.empty()) writeFaultAt(file, at);
    const std::string past = pastWatchedEnd(site);
    if (!past.empty()) writeFaultPast(file, past);
}

}  // namespace refhost::validate
