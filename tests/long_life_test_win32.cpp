// A long life in one host, under Windows: loaded and unloaded many times, and short of
// memory on a thread's first error. Each case loads a copy of the DLL of its own, so that an unload really unloads
// it while the suite's own copy stays loaded.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "hostsim/bed_thread.h"
#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/imports_win32.h"
#include "hostsim/loader.h"
#include "hostsim/text_conversion.h"

using namespace hostsim;

namespace {

// A copy of the suite's Kovask.dll in a folder of the test's own, removed at the end.
class DllCopy {
public:
    DllCopy() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"kovask-life-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        const std::u16string source = utf16(plugin().folder() + pluginFile());
        CopyFileW(reinterpret_cast<const wchar_t*>(source.c_str()), file().c_str(), FALSE);
    }
    ~DllCopy() {
        DeleteFileW(file().c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    DllCopy(const DllCopy&) = delete;
    DllCopy& operator=(const DllCopy&) = delete;

    [[nodiscard]] std::string folder() const {
        return utf8(std::u16string_view(reinterpret_cast<const char16_t*>(folder_.c_str()), folder_.size()));
    }

private:
    [[nodiscard]] std::wstring file() const { return folder_ + L"Kovask.dll"; }
    std::wstring folder_;
};

// The lowest TLS index the process can get now.
DWORD lowestFreeTlsIndex() {
    const DWORD index = TlsAlloc();
    TlsFree(index);
    return index;
}

// The bytes of every busy block of every heap of the process.
std::int64_t processHeapBytes() {
    HANDLE heaps[256] = {};
    const DWORD count = GetProcessHeaps(256, heaps);
    std::int64_t bytes = 0;
    for (DWORD h = 0; h < count && h < 256; ++h) {
        PROCESS_HEAP_ENTRY entry{};
        HeapLock(heaps[h]);
        while (HeapWalk(heaps[h], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) bytes += entry.cbData;
        }
        HeapUnlock(heaps[h]);
    }
    return bytes;
}

// GetCompo with capacity 0, which raises the range error. Called through a plain pointer:
// what the test bed's call wrapper takes from the heap would stay behind at every raise,
// since the catch jumps back past its destructor.
std::optional<std::uint32_t> raiseCapacityZero(const Plugin& library) {
    using GetCompo = void(__stdcall*)(std::uintptr_t, std::uintptr_t, std::uintptr_t, std::uintptr_t);
    const auto getCompo = reinterpret_cast<GetCompo>(library.procedure("GetCompo"));
    const TextBuffer text(4);
    return catchRaised([&] { getCompo(text.address(), 0, 9, 0); });
}

// How many load/raise/unload cycles the suite runs: well past the 1,084 after which a DLL
// that took a TLS index per load ended its host; KOVASK_LIFE_CYCLES asks for another count.
int cyclesToRun() {
    const char* asked = std::getenv("KOVASK_LIFE_CYCLES");
    return asked != nullptr ? std::atoi(asked) : 2000;
}

}  // namespace

TEST(LongLife, LoadingRaisingAndUnloadingLeavesTlsIndexesAndHeapAsTheyWere) {
    const DllCopy copy;
    Plugin instance(copy.folder());
    ASSERT_TRUE(instance.loaded()) << instance.error();
    // The first cycles settle what the suite's side takes once (its own buffers).
    for (int cycle = 0; cycle < 20; ++cycle) {
        ASSERT_EQ(raiseCapacityZero(instance), kRangeError);
        instance.reload();
    }
    const DWORD tlsBefore = lowestFreeTlsIndex();
    const std::int64_t heapBefore = processHeapBytes();
    const int cycles = cyclesToRun();
    const auto start = std::chrono::steady_clock::now();
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        ASSERT_EQ(raiseCapacityZero(instance), kRangeError) << "cycle " << cycle;
        instance.reload();
        if (cycle % 100 == 0) {
            ASSERT_EQ(lowestFreeTlsIndex(), tlsBefore) << "after " << cycle << " cycles";
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const DWORD tlsAfter = lowestFreeTlsIndex();
    const std::int64_t heapGrowth = processHeapBytes() - heapBefore;
    std::printf("%d cycles in %.1f s: lowest free TLS index %lu -> %lu, heap %+lld bytes\n", cycles, seconds, tlsBefore,
                tlsAfter, static_cast<long long>(heapGrowth));
    EXPECT_EQ(tlsAfter, tlsBefore);
    // A load that kept its runtime's emergency pool would have kept 18,944 bytes each time.
    EXPECT_LE(heapGrowth, 4096) << "after " << cycles << " cycles";
}

namespace {

void* __cdecl noMalloc(std::size_t) { return nullptr; }
void* __cdecl noCalloc(std::size_t, std::size_t) { return nullptr; }
void* __cdecl noRealloc(void*, std::size_t) { return nullptr; }

// The loaded DLL's allocating imports answer null while this lives.
class HeapExhausted {
public:
    explicit HeapExhausted(void* module) : module_(static_cast<HMODULE>(module)) {
        for (Hook& hook : hooks_) hook.previous = replaceImport(module_, "msvcrt.dll", hook.name, hook.standIn);
    }
    ~HeapExhausted() {
        for (Hook& hook : hooks_) {
            if (hook.previous != nullptr) replaceImport(module_, "msvcrt.dll", hook.name, hook.previous);
        }
    }
    HeapExhausted(const HeapExhausted&) = delete;
    HeapExhausted& operator=(const HeapExhausted&) = delete;

    [[nodiscard]] bool inPlace() const { return hooks_[0].previous != nullptr; }

private:
    struct Hook {
        const char* name;
        void* standIn;
        void* previous = nullptr;
    };
    HMODULE module_;
    Hook hooks_[3] = {{"malloc", reinterpret_cast<void*>(&noMalloc)},
                      {"calloc", reinterpret_cast<void*>(&noCalloc)},
                      {"realloc", reinterpret_cast<void*>(&noRealloc)}};
};

}  // namespace

TEST(LongLife, AThreadsFirstErrorRaisesItsCodeWhenEveryAllocationFails) {
    const DllCopy copy;
    const Plugin instance(copy.folder());
    ASSERT_TRUE(instance.loaded()) << instance.error();
    const auto& api = instance.api();
    // Each call on a thread of its own, made before the heap runs out, that never raised.
    BedThread ranged("range error");
    BedThread listing("listing");
    std::optional<std::uint32_t> range;
    std::optional<std::uint32_t> noMemory;
    {
        const HeapExhausted exhausted(instance.module());
        ASSERT_TRUE(exhausted.inPlace());
        ranged.hand([&] { range = raiseCapacityZero(instance); });
        ASSERT_TRUE(ranged.returned(kGetInTime));
        // The listing takes a block of the heap at every call.
        const TextBuffer text(100);
        const GuardedBlock numbers(21);
        listing.hand([&] {
            noMemory = catchRaised([&] {
                api.PrintCompo(0, text.address(), 100, 1, 9, 0, numbers.address(), numbers.address() + 10,
                               numbers.address() + 20, 0);
            });
        });
        ASSERT_TRUE(listing.returned(kGetInTime));
    }
    EXPECT_EQ(range, kRangeError);
    EXPECT_EQ(noMemory, kNoMemoryError);
}
