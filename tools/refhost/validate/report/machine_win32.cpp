// What the log says of the machine a run was made on, under Windows (and Wine).
#include <windows.h>

#include <thread>

#include "refhost/validate/report/run.h"

namespace refhost::validate {

Machine thisMachine() {
    Machine machine;
    // ntdll is loaded in every Windows process, so this finds it without taking a reference, and
    // there is nothing to free.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW version{};
    // The size has to be set before the call. RtlGetVersion gives the real version, where
    // GetVersionEx answers according to the program's manifest.
    version.dwOSVersionInfoSize = sizeof(version);
    const auto rtlGetVersion =
        reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (rtlGetVersion != nullptr && rtlGetVersion(&version) == 0) {
        machine.system = "Windows " + std::to_string(version.dwMajorVersion) + "." +
                         std::to_string(version.dwMinorVersion) + "." + std::to_string(version.dwBuildNumber);
    } else {
        machine.system = "Windows";
    }
    using WineVersion = const char*(CDECL*)();
    // Wine's ntdll exports this name and Windows' own does not, so a null result leaves
    // machine.wine unset.
    const auto wineVersion =
        reinterpret_cast<WineVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
    if (wineVersion != nullptr) machine.wine = wineVersion();
    SYSTEM_INFO info{};
    // Under WOW64 a 32-bit program still sees the real processor here; GetSystemInfo would report
    // x86.
    GetNativeSystemInfo(&info);
    const char* architecture = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? "x86-64"
                               : info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? "x86"
                                                                                             : "other";
    machine.processor = std::string(architecture) + ", " + std::to_string(info.dwNumberOfProcessors) + " processors";
    return machine;
}

}  // namespace refhost::validate
