/*
 * Each turn runs one timed bring-up of the plug-in and then one of the empty DLL, so a drift in
 * the machine's speed falls on both alike. The window and library table are built once and passed
 * to every attach. The turns' times gather in two vectors, whose medians are compared at the end.
 */
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/load_time.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_window.h"

namespace bench {
namespace {

using PElectroFn = void(__stdcall*)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t);

double median(std::vector<double> values) {
    // Partial sorting is enough: of 101 values, index 50 gets the one with fifty on either side.
    // The list must not be empty.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// One load, attach and unload of `path`, in seconds; negative when it does not load.
double bringUp(const wchar_t* path, const hostsim::HostWindow& window, const hostsim::LibraryTable& table,
               double (*now)()) {
    const double start = now();
    HMODULE module = LoadLibraryW(path);
    if (module == nullptr) return -1;
    const auto attach = reinterpret_cast<PElectroFn>(reinterpret_cast<void*>(GetProcAddress(module, "PElectro")));
    if (attach != nullptr) {
        attach(0x1234, static_cast<std::uint32_t>(window.handle()), 9, static_cast<std::uint32_t>(table.reference()),
               0);
    }
    // Inside the timed span; without it the next turn would find the module still loaded.
    FreeLibrary(module);
    return now() - start;
}

}  // namespace

int measureLoadTime(double (*now)()) {
    const hostsim::HostWindow window;
    // Loaded before any clock starts and kept, so its first load falls in no turn.
    HMODULE valueLibrary = LoadLibraryW(L"pelmorad.dll");
    const hostsim::LibraryTable table(
        {{u"pelmorad.dll", static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(valueLibrary))}});
    constexpr int kTurns = 101;
    std::vector<double> plugin;
    std::vector<double> empty;
    // Turns 0 to 101 make 102, of which 101 are kept.
    for (int turn = 0; turn <= kTurns; ++turn) {
        const double p = bringUp(L"Kovask.dll", window, table, now);
        const double e = bringUp(L"kovask_empty.dll", window, table, now);
        if (p < 0 || e < 0) {
            std::fprintf(stderr, "bench: Kovask.dll or kovask_empty.dll does not load\n");
            return 2;
        }
        if (turn == 0) continue;  // the first load reads the files
        plugin.push_back(p);
        empty.push_back(e);
    }
    const double p = median(plugin);
    const double e = median(empty);
    std::printf("LoadLibrary + PElectro + FreeLibrary: Kovask.dll %.1f us, empty DLL %.1f us, %.2f times\n", p * 1e6,
                e * 1e6, p / e);
    return 0;
}

}  // namespace bench
