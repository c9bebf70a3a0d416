/*
 * Words the place of a fault for the result file; the platform files find the module and the
 * offset, and this part names them the same way for both.
 */
#include "refhost/validate/run/fault_watch.h"

#include <cstdio>

#include "refhost/validate/checks/check.h"
#include "refhost/validate/run/binary_kind.h"
#include "refhost/validate/run/result_lines.h"

namespace refhost::validate {
namespace {

std::string hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

// Reads the module's header again for its preferred base: with base 0x6E6C0000, offset 0x1A2B
// gives file address 0x6E6C1A2B, wherever the module was loaded. Without a known base that part is
// left out.
std::string describedModuleOffset(const std::string& module, std::uintptr_t offset) {
    std::string problem;
    const std::optional<BinaryKind> kind = binaryKind(module, problem);
    const std::size_t slash = module.find_last_of("/\\");
    std::string text = module.substr(slash == std::string::npos ? 0 : slash + 1) + "+" + hex(offset);
    if (kind && kind->imageBase != 0) text += " (file address " + hex(kind->imageBase + offset) + ")";
    return text;
}

// Either line may be missing, independently of the other: an address in no module gives no "at",
// an access outside the watched guard page no "past".
void writeFaultSite(const LineFile& file, const FaultSite& site) {
    const std::string at = site.instruction != 0 ? moduleOffset(site.instruction) : "";
    if (!at.empty()) writeFaultAt(file, at);
    const std::string past = pastWatchedEnd(site.accessed, site.write);
    if (!past.empty()) writeFaultPast(file, past);
}

}  // namespace refhost::validate
