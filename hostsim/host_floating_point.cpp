#include "hostsim/host_floating_point.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <pthread.h>
#include <windows.h>
#endif

namespace host {
namespace {

bool pascalSetting = false;

#if defined(__i386__) || defined(__x86_64__)
// Pending exception flags are cleared first: with the traps unmasked they would fire at
// the next floating-point instruction.
void loadSetting(std::uint16_t control, std::uint32_t mxcsr) {
    asm volatile("fnclex\n\tfldcw %0\n\tldmxcsr %1" : : "m"(control), "m"(mxcsr));
}
#endif

#ifdef _WIN32
void applyToThisThread() { loadSetting(kPascalControlWord, kPascalMxcsr); }

// Every thread the tests start goes through pthread_create (std::thread, std::async, the
// host window's pump): the test program is linked with --wrap=pthread_create, so that each
// new thread takes the host's setting before its own code runs. (A TLS callback comes too
// early: the loader puts the initial floating-point state back after it.)
struct ThreadStart {
    void* (*start)(void*);
    void* argument;
};

void* startWithHostSetting(void* given) {
    const std::unique_ptr<ThreadStart> thread(static_cast<ThreadStart*>(given));
    if (pascalSetting) applyToThisThread();
    return thread->start(thread->argument);
}
#endif

}  // namespace

#ifdef _WIN32
extern "C" int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                                     void* argument);
extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                                     void* argument) {
    auto given = std::make_unique<ThreadStart>(ThreadStart{start, argument});
    const int result = __real_pthread_create(thread, attributes, startWithHostSetting, given.get());
    if (result == 0) given.release();  // the new thread owns it now
    return result;
}
#endif

bool takeHostFloatingPointSetting() {
    const char* setting = std::getenv("KOVASK_HOST_FPU");
    if (setting == nullptr || std::strcmp(setting, "pascal") != 0) return false;
#ifdef _WIN32
    pascalSetting = true;
    applyToThisThread();
    return true;
#else
    return false;
#endif
}

bool pascalFloatingPoint() { return pascalSetting; }

#if defined(__i386__) || defined(__x86_64__)
HostControlWord::HostControlWord(std::uint16_t control) {
    asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(control_), "=m"(mxcsr_));
    loadSetting(control, kPascalMxcsr);
}

// A trap abandons the call with values left on the register stack: start afresh.
HostControlWord::~HostControlWord() {
    asm volatile("fninit");
    loadSetting(control_, mxcsr_);
}
#else
HostControlWord::HostControlWord(std::uint16_t /*control*/) {}
HostControlWord::~HostControlWord() = default;
#endif

}  // namespace host
