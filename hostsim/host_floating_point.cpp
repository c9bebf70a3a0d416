#include "host_floating_point.h"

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

#ifdef _WIN32
void applyToThisThread() {
    const std::uint16_t control = kPascalControlWord;
    std::uint32_t mxcsr = kPascalMxcsr;
    asm volatile("fnclex\n\tfldcw %0" : : "m"(control));
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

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

}  // namespace host
