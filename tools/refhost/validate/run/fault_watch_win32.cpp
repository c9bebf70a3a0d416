// Faults under Windows: the module that holds an address, and the process-wide filter
// that a fault on a thread of the check's own (or the host window's) reaches.
#include <windows.h>

#include "hostsim/text_conversion.h"
#include "refhost/validate/run/fault_watch.h"

namespace refhost::validate {
namespace {

const LineFile* faultFile = nullptr;

LONG WINAPI faultOnAnyThread(EXCEPTION_POINTERS* fault) {
    const EXCEPTION_RECORD& record = *fault->ExceptionRecord;
    FaultSite site;
    site.instruction = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
    if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        site.write = record.ExceptionInformation[0] == 1;
        site.accessed = record.ExceptionInformation[1];
    }
    writeFaultSite(*faultFile, site);
    endProcessNow(static_cast<int>(record.ExceptionCode));
}

}  // namespace

std::string moduleOffset(std::uintptr_t instruction) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(instruction), &module)) {
        return {};
    }
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return describedModuleOffset(hostsim::utf8(reinterpret_cast<const char16_t*>(path)),
                                 instruction - reinterpret_cast<std::uintptr_t>(module));
}

void watchFaults(const LineFile& file) {
    faultFile = &file;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(faultOnAnyThread);
}

}  // namespace refhost::validate
