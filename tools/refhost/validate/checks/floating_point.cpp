#include "refhost/validate/checks/floating_point.h"

#include <mutex>
#include <utility>

#include "hostsim/exports.h"

namespace refhost::validate {
namespace {

std::mutex brokenLock;
std::vector<BrokenCall> broken;
FloatingPoint hostSetting;
thread_local FloatingPoint expected = hostSetting;

void noteBrokenCall(const char* name, std::uint32_t problems) {
    using namespace hostsim::convention;
    if ((problems & (kControlWord | kMxcsr | kPendingException | kRegisterStack)) != 0) {
        setFloatingPoint(expected.control, expected.mxcsr);
    }
    const std::lock_guard<std::mutex> guard(brokenLock);
    broken.push_back({name, problems});
}

}  // namespace

#if defined(__i386__) || defined(__x86_64__)
FloatingPoint readFloatingPoint() {
    // fnstenv masks every exception; fldenv puts the state back at once.
    std::uint16_t environment[14] = {};
    asm volatile("fnstenv %0\n\tfldenv %0" : "+m"(environment) : : "memory");
    FloatingPoint state;
    state.control = environment[0];
    state.status = environment[2];
    state.tags = environment[4];
    asm volatile("stmxcsr %0" : "=m"(state.mxcsr));
    return state;
}

void setFloatingPoint(std::uint16_t control, std::uint32_t mxcsr) {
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
    if ((after.status & ~before.control & 0x3F) != 0) problems |= kPendingException;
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

void watchConventions() {
    hostSetting = readFloatingPoint();
    expected = hostSetting;
    hostsim::setConventionHandler(&noteBrokenCall);
}

std::vector<BrokenCall> takeBrokenCalls() {
    const std::lock_guard<std::mutex> guard(brokenLock);
    return std::exchange(broken, {});
}

void expectFloatingPoint(const FloatingPoint& setting) { expected = setting; }

}  // namespace refhost::validate
