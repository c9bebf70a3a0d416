// What the log says of the machine a run was made on.
#include <thread>

#include "refhost/validate/run_log.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/utsname.h>
#endif

namespace refhost::validate {

#ifdef _WIN32

// Asks ntdll itself for the version, since GetVersionExW may give an older number to a program
// whose manifest does not name the running system.
Machine thisMachine() {
    Machine machine;
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW version{};
    // RtlGetVersion takes this size to tell which version structure it was given, so it must be
    // set before the call.
    version.dwOSVersionInfoSize = sizeof(version);
    const auto rtlGetVersion =
        reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    // RtlGetVersion returns a status in which 0 means success. Version 10.0 with build 19045
    // becomes "Windows 10.0.19045".
    if (rtlGetVersion != nullptr && rtlGetVersion(&version) == 0) {
        machine.system = "Windows " + std::to_string(version.dwMajorVersion) + "." +
                         std::to_string(version.dwMinorVersion) + "." + std::to_string(version.dwBuildNumber);
    } else {
        machine.system = "Windows";
    }
    using WineVersion = const char*(CDECL*)();
    const auto wineVersion =
        reinterpret_cast<WineVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")));
    // Only Wine's ntdll exports wine_get_version. Elsewhere the lookup gives null and `wine` stays
    // unset.
    if (wineVersion != nullptr) machine.wine = wineVersion();
    SYSTEM_INFO info{};
    // The native call describes the real processor even to a 32-bit process on 64-bit Windows,
    // where GetSystemInfo would describe the emulated one.
    GetNativeSystemInfo(&info);
    const char* architecture = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64   ? "x86-64"
                               : info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_INTEL ? "x86"
                                                                                             : "other";
    machine.processor = std::string(architecture) + ", " + std::to_string(info.dwNumberOfProcessors) + " processors";
    return machine;
}

#else

Machine thisMachine() {
    Machine machine;
    utsname names{};
    uname(&names);
    machine.system = std::string(names.sysname) + " " + names.release;
    // hardware_concurrency may return 0 when the count is not known, and the text then says "0
    // processors".
    machine.processor =
        std::string(names.machine) + ", " + std::to_string(std::thread::hardware_concurrency()) + " processors";
    return machine;
}

#endif

LibraryFile libraryFile(const std::string& path) { return {path, fileDigest(path)}; }

}  // namespace refhost::validate
