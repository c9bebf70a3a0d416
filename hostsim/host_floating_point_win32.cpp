// The Pascal host's setting under Windows: taken by this thread and by every thread started
// after it. HostControlWord shares this file with the wrap of the threads' start, so that a
// program that uses either links both.
#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "hostsim/host_floating_point.h"
#include "hostsim/x87_setting.h"

namespace hostsim {
namespace {

bool pascalSetting = false;

void applyToThisThread() { x87_setting::load(kPascalControlWord, kPascalMxcsr); }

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

}  // namespace

extern "C" int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                                     void* argument);
extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                                     void* argument) {
    auto given = std::make_unique<ThreadStart>(ThreadStart{start, argument});
    const int result = __real_pthread_create(thread, attributes, startWithHostSetting, given.get());
    if (result == 0) given.release();  // the new thread owns it now
    return result;
}

bool takeHostFloatingPointSetting() {
    const char* setting = std::getenv("KOVASK_HOST_FPU");
    if (setting == nullptr || std::strcmp(setting, "pascal") != 0) return false;
    pascalSetting = true;
    applyToThisThread();
    return true;
}

bool pascalFloatingPoint() { return pascalSetting; }

HostControlWord::HostControlWord(std::uint16_t control) {
    x87_setting::store(control_, mxcsr_);
    x87_setting::load(control, kPascalMxcsr);
}

HostControlWord::~HostControlWord() {
    x87_setting::reset();
    x87_setting::load(control_, mxcsr_);
}

}  // namespace hostsim
