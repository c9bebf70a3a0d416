// Faults natively: the shared object that holds an address, and the signal handlers that
// write a fault's site before the process dies of it as it would have. The handler writes
// the lines of writeFaultSite itself; an ELF file's debug information counts from 0, so
// the offset is the address addr2line takes.
#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "refhost/validate/checks/check.h"
#include "refhost/validate/run/fault_watch.h"

namespace refhost::validate {
namespace {

const LineFile* faultFile = nullptr;

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

bool writing(void* context) {
#if defined(__x86_64__)
    return (static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_ERR] & 2) != 0;
#else
    (void)context;
    return false;
#endif
}

std::uintptr_t instructionOf(void* context) {
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
    return 0;
#endif
}

// One formatted line into the result file; a signal handler takes no memory (the
// sanitizers watch for that), so the lines are written here as they are read back.
template <class... Values>
void rawLine(const char* format, Values... values) {
    char line[600];
    const int length = std::snprintf(line, sizeof(line), format, values...);
    if (length > 0) faultFile->raw(line, std::min(static_cast<std::size_t>(length), sizeof(line) - 1));
}

void faultOnAnyThread(int number, siginfo_t* info, void* context) {
    const std::uintptr_t instruction = instructionOf(context);
    Dl_info found{};
    if (instruction != 0 && dladdr(reinterpret_cast<void*>(instruction), &found) != 0 && found.dli_fname != nullptr) {
        const char* slash = std::strrchr(found.dli_fname, '/');
        rawLine("at %s+0x%lX\n", slash != nullptr ? slash + 1 : found.dli_fname,
                static_cast<unsigned long>(instruction - reinterpret_cast<std::uintptr_t>(found.dli_fbase)));
    }
    if (number == SIGSEGV || number == SIGBUS) {
        const std::int64_t capacity = capacityPassedAt(reinterpret_cast<std::uintptr_t>(info->si_addr));
        if (capacity >= 0) {
            rawLine("past %s past the end of a buffer of capacity %lld\n", writing(context) ? "wrote" : "read",
                    static_cast<long long>(capacity));
        }
    }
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
