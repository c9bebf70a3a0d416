/*
 * Reads, compares and restores the processor's floating-point state and keeps a list of calls that
 * broke the convention. watchConventions records the host's setting and registers the handler,
 * which adds each reported call to the list from whichever thread made it; takeBrokenCalls hands
 * the list over and empties it. The remaining functions turn problem bits into words.
 */
#include "refhost/validate/checks/floating_point.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "hostsim/exports.h"

namespace refhost::validate {
namespace {

std::mutex brokenLock;
std::vector<BrokenCall> broken;
FloatingPoint hostSetting;
// Each thread starts from hostSetting as it is when its copy is initialised; a later change there
// does not reach it.
thread_local FloatingPoint expected = hostSetting;

// The state is read before it is restored, or the values after the call would be lost. bytesLeft
// gets the unmasked word, since the mask keeps only the problem bits.
void noteBrokenCall(const char* name, std::uint32_t problems, std::uint32_t slotBytes) {
    using namespace hostsim::convention;
    const BrokenCall call{name, problems & kProblemBits, expected, readFloatingPoint(), slotBytes, bytesLeft(problems)};
    if ((problems & (kControlWord | kMxcsr | kPendingException | kRegisterStack)) != 0) {
        // Restored at once, so that this thread's next call is not blamed for what this one left.
        setFloatingPoint(expected.control, expected.mxcsr);
    }
    const std::lock_guard<std::mutex> guard(brokenLock);
    broken.push_back(call);
}

std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// The words for one problem, with its values.
std::string problemShown(std::uint32_t problem, const BrokenCall& call) {
    using namespace hostsim::convention;
    const FloatingPoint& b = call.before;
    const FloatingPoint& a = call.after;
    switch (problem) {
        case kStackPointer:
            // With 12 bytes of slots and 4 left, this shows 8 removed of 12.
            return "esp: " + std::to_string(static_cast<std::int64_t>(call.slotBytes) - call.bytesLeft) +
                   " bytes removed of " + std::to_string(call.slotBytes);
        case kStackMark:
            return "the caller's stack above the slots written";
        case kEbx:
            return "ebx";
        case kEsi:
            return "esi";
        case kEdi:
            return "edi";
        case kEbp:
            return "ebp";
        case kControlWord:
            return "x87 control word " + hex(b.control, 4) + " before the call, " + hex(a.control, 4) + " after";
        case kMxcsr:
            return "MXCSR " + hex(b.mxcsr, 4) + " before the call, " + hex(a.mxcsr, 4) + " after";
        case kPendingException:
            return "an unmasked x87 exception pending (status word " + hex(a.status, 4) + " under control word " +
                   hex(b.control, 4) + ")";
        case kRegisterStack:
            return "values left on the x87 stack (tag word " + hex(a.tags, 4) + ", not 0xFFFF)";
        default:
            return "problem " + hex(problem, 4);
    }
}

}  // namespace

#if defined(__i386__) || defined(__x86_64__)
FloatingPoint readFloatingPoint() {
    // fnstenv masks every exception; fldenv puts the state back at once.
    std::uint16_t environment[14] = {};
    // fnstenv does not wait for pending exceptions, so reading the state cannot raise one.
    // Control, status and tag words lie at bytes 0, 4 and 8, hence indexes 0, 2 and 4.
    asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment) : : "memory");
    FloatingPoint state;
    state.control = environment[0];
    state.status = environment[2];
    state.tags = environment[4];
    asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
    return state;
}

void setFloatingPoint(std::uint16_t control, std::uint32_t mxcsr) {
    // fninit comes first: it empties the register stack and clears pending exceptions, which a
    // control word that unmasks them would otherwise let through.
    asm volatile("fninit\n\tfldcw %0" : : "m"(control) : "memory");
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}
#else
FloatingPoint readFloatingPoint() { return {}; }
void setFloatingPoint(std::uint16_t, std::uint32_t) {}
#endif

std::uint32_t floatingPointProblems(const FloatingPoint& before, const FloatingPoint& after) {
    using namespace hostsim::convention;
    std::uint32_t problems = 0;
    if (after.control != before.control) problems |= kControlWord;
    if (((after.mxcsr ^ before.mxcsr) & 0xFFC0) != 0) problems |= kMxcsr;  // bits 0-5 are sticky flags
    // A flag counts when `before` leaves it unmasked: status 0x04 is a problem under control word
    // 0x1332 but not under 0x037F.
    if ((after.status & ~before.control & 0x3F) != 0) problems |= kPendingException;
    // Two tag bits per register, both set when it is empty, so 0xFFFF means all eight are.
    if (after.tags != 0xFFFF) problems |= kRegisterStack;
    return problems;
}

std::string problemNames(std::uint32_t problems) {
    using namespace hostsim::convention;
    static const std::pair<std::uint32_t, const char*> kNames[] = {
        {kStackPointer, "esp (another number of bytes removed)"},
        {kStackMark, "the caller's stack above the slots"},
        {kEbx, "ebx"},
        {kEsi, "esi"},
        {kEdi, "edi"},
        {kEbp, "ebp"},
        {kControlWord, "x87 control word"},
        {kMxcsr, "MXCSR"},
        {kPendingException, "an unmasked x87 exception pending"},
        {kRegisterStack, "values left on the x87 stack"},
    };
    std::string names;
    for (const auto& [bit, name] : kNames) {
        if ((problems & bit) != 0) names += (names.empty() ? "" : ", ") + std::string(name);
    }
    return names;
}

std::string problemsShown(const BrokenCall& call, std::uint32_t mask) {
    std::string shown;
    // Goes from the lowest bit up; kProblemBits must stay below 0x80000000, or `bit` would shift
    // to 0 and the loop never end.
    for (std::uint32_t bit = 1; bit <= hostsim::convention::kProblemBits; bit <<= 1) {
        if ((call.problems & mask & bit) != 0) shown += (shown.empty() ? "" : "; ") + problemShown(bit, call);
    }
    return shown;
}

void watchConventions() {
    hostSetting = readFloatingPoint();
    expected = hostSetting;
    // Registered last, so that the handler finds the setting already recorded.
    hostsim::setConventionHandler(&noteBrokenCall);
}

std::vector<BrokenCall> takeBrokenCalls() {
    const std::lock_guard<std::mutex> guard(brokenLock);
    return std::exchange(broken, {});
}

// Changes the calling thread's expectation only.
void expectFloatingPoint(const FloatingPoint& setting) { expected = setting; }

}  // namespace refhost::validate
