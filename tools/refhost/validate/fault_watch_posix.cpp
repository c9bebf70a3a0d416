// Faults natively: the shared object that holds an address, and the signal handlers that
// write a fault's site before the process dies of it as it would have.
#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>

#include "fault_watch.h"

namespace refhost::validate {
namespace {

const LineFile* faultFile = nullptr;

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

std::uintptr_t instructionOf(void* context) {
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    return 0;
#endif
}

void faultOnAnyThread(int number, siginfo_t* info, void* context) {
    FaultSite site;
    site.signal = number;
    site.instruction = instructionOf(context);
    if (number == SIGSEGV || number == SIGBUS) {
        site.accessed = reinterpret_cast<std::uintptr_t>(info->si_addr);
#if defined(__x86_64__)
        site.write = (static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#endif
    }
    writeFaultSite(*faultFile, site);
    signal(number, SIG_DFL);
    raise(number);
}

}  // namespace

std::string moduleOffset(std::uintptr_t instruction) {
    Dl_info found{};
    if (dladdr(reinterpret_cast<void*>(instruction), &found) == 0 || found.dli_fname == nullptr) return {};
    return describedModuleOffset(found.dli_fname, instruction - reinterpret_cast<std::uintptr_t>(found.dli_fbase));
}

void watchFaults(const LineFile& file) {
    faultFile = &file;
    struct sigaction action {};
    action.sa_sigaction = faultOnAnyThread;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int number : kFaultSignals) sigaction(number, &action, nullptr);
}

}  // namespace refhost::validate
