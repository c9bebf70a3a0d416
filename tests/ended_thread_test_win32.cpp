// A thread ended with TerminateThread inside a raising call, then the process's exit.
// The ended thread can leave one of the runtime's locks taken. The exit's detach code then
// wants that lock: a lock that blocks lets the process wait without using the processor
// (Windows ends such a process; Wine lets it wait), a lock that spins burns a processor for
// ever. The case runs a child copy of this suite that ends threads until raises are held
// up while the heap is free, then exits; this side measures the child's processor time.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "hostsim/bed_thread.h"
#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/loader.h"

using namespace hostsim;
using namespace std::chrono_literals;

namespace {

constexpr const char* kChildCase = "LongLife.DISABLED_ChildEndsAThreadInsideARaiseThenExits";
constexpr const char* kHeldUp = "raises held up, heap free";

// ImagCompo for the entry past the largest index, which raises the overflow error before
// it takes PluginLock (a thread ended under that lock would hold up every later call for
// the plug-in's own reasons, not the runtime's); through a plain pointer resolved once, so
// that a thread ended in the loop is most often inside the plug-in, not in the loader.
using ImagCompo = void(__stdcall*)(std::uintptr_t, std::uintptr_t, std::uintptr_t);

struct Raiser {
    explicit Raiser(const Plugin& library) : imagCompo(reinterpret_cast<ImagCompo>(library.procedure("ImagCompo"))) {}
    void raise() const {
        (void)catchRaised([this] { imagCompo(0x7FFFFFFF, reinterpret_cast<std::uintptr_t>(&handle), 0); });
    }

    ImagCompo imagCompo;
    std::uintptr_t handle = 0;
    std::atomic<long> raises{0};
};

DWORD WINAPI raiseForever(void* argument) {
    auto* raiser = static_cast<Raiser*>(argument);
    for (;;) {
        raiser->raise();
        ++raiser->raises;
    }
}

// Starts a thread that raises in a loop and ends it with TerminateThread at a moment
// that varies with `attempt`, most often inside a raise.
void endARaiserInItsRaise(const Plugin& library, int attempt) {
    Raiser raiser(library);
    const HANDLE thread = CreateThread(nullptr, 0, raiseForever, &raiser, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    const auto started = std::chrono::steady_clock::now();
    while (raiser.raises < 2 && std::chrono::steady_clock::now() - started < kGetInTime) Sleep(1);
    Sleep(static_cast<DWORD>(attempt % 5));
    TerminateThread(thread, 1);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

}  // namespace

// The child's side, run only when the case below starts this suite again for it: ends
// raising threads until a raise on another thread is held up for a second while the heap
// is free (the ended thread left a lock of the raise's own taken), says so, and exits.
TEST(LongLife, DISABLED_ChildEndsAThreadInsideARaiseThenExits) {
    const Plugin& library = plugin();
    const Raiser probe(library);
    BedThread raise("raise probe", BedThread::IfStuck::LeaveBehind);
    BedThread heap("heap probe", BedThread::IfStuck::LeaveBehind);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (int attempt = 1; std::chrono::steady_clock::now() < deadline; ++attempt) {
        endARaiserInItsRaise(library, attempt);
        raise.hand([&probe] { probe.raise(); });
        if (raise.returned(1000ms)) continue;
        heap.hand([] { std::free(std::malloc(64)); });
        const bool heapFree = heap.returned(2000ms);
        std::printf("%s after %d attempts\n", heapFree ? kHeldUp : "heap held", attempt);
        std::fflush(stdout);
        ExitProcess(0);
    }
    FAIL() << "no ended thread held raises up in 20 s";
}

namespace {

// What a Linux file under Wine's Z: drive holds, or nothing when it cannot be read (Wine's
// GetProcessTimes reads 0 for another process, so the child's times come from its /proc).
std::optional<std::string> unixFile(const std::string& path) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0) text.append(block, got);
    CloseHandle(file);
    return text;
}

// The /proc folder of the one Linux process whose command line holds `word`.
std::optional<std::string> procFolderWith(const std::string& word) {
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> found;
    do {
        if (entry.cFileName[0] < '1' || entry.cFileName[0] > '9') continue;
        const std::string folder = std::string("Z:\\proc\\") + entry.cFileName + "\\";
        const auto commandLine = unixFile(folder + "cmdline");
        if (commandLine && commandLine->find(word) != std::string::npos) found = folder;
    } while (!found && FindNextFileA(search, &entry));
    FindClose(search);
    return found;
}

// The processor time a process has used, user and system, in Linux clock ticks (1/100 s).
std::optional<long> processorTicks(const std::string& procFolder) {
    const auto stat = unixFile(procFolder + "stat");
    if (!stat) return std::nullopt;
    const std::size_t end = stat->rfind(')');
    if (end == std::string::npos) return std::nullopt;
    long user = 0;
    long system = 0;
    // After the name: state, ppid, pgrp, session, tty, tpgid, flags, four fault counts.
    if (std::sscanf(stat->c_str() + end + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user, &system) !=
        2) {
        return std::nullopt;
    }
    return user + system;
}

// This suite started again for the child's case, with its output on a pipe and a word on
// its command line that finds its /proc entry; ended when this goes.
class ChildRun {
public:
    explicit ChildRun(int number)
        : word_("--ended-thread-child=" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(number)) {
        char program[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        std::string commandLine = std::string("\"") + program + "\" --gtest_filter=" + kChildCase +
                                  " --gtest_also_run_disabled_tests " + word_;
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE write = nullptr;
        if (!CreatePipe(&read_, &write, &inherit, 0)) return;
        SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOA start{};
        start.cb = sizeof start;
        start.dwFlags = STARTF_USESTDHANDLES;
        start.hStdOutput = write;
        start.hStdError = write;
        start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION info{};
        if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &info)) {
            process_ = info.hProcess;
            CloseHandle(info.hThread);
        }
        CloseHandle(write);
    }
    ~ChildRun() {
        if (process_ != nullptr) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, 5000);
            CloseHandle(process_);
        }
        if (read_ != nullptr) CloseHandle(read_);
    }
    ChildRun(const ChildRun&) = delete;
    ChildRun& operator=(const ChildRun&) = delete;

    [[nodiscard]] bool started() const { return process_ != nullptr; }
    [[nodiscard]] bool ended() const { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
    [[nodiscard]] const std::string& word() const { return word_; }

    // What the child has written, once it holds `line` or `time` is over.
    std::string outputUntil(const std::string& line, std::chrono::seconds time) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (output_.find(line) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            DWORD waiting = 0;
            if (!PeekNamedPipe(read_, nullptr, 0, nullptr, &waiting, nullptr)) break;
            if (waiting == 0) {
                Sleep(20);
                continue;
            }
            char block[512];
            DWORD got = 0;
            if (!ReadFile(read_, block, sizeof block, &got, nullptr)) break;
            output_.append(block, got);
        }
        return output_;
    }

private:
    std::string word_;
    HANDLE process_ = nullptr;
    HANDLE read_ = nullptr;
    std::string output_;
};

constexpr auto kWaitMeasured = 3s;
// A waiter uses next to nothing; a lock that spins takes a good share of a processor.
constexpr long kMostTicksWhileWaiting = 30;

}  // namespace

namespace {

// The line of the child's output that holds `text`, or nothing.
std::optional<std::string> lineWith(const std::string& output, const std::string& text) {
    const std::size_t at = output.find(text);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t begin = output.rfind('\n', at);
    const std::size_t start = begin == std::string::npos ? 0 : begin + 1;
    return output.substr(start, output.find_first_of("\r\n", at) - start);
}

// The child's processor time over kWaitMeasured of its exit, or nothing when it ended
// first (its /proc entry is gone or reads nothing).
std::optional<long> ticksWhileExiting(const ChildRun& child) {
    const auto folder = procFolderWith(child.word());
    if (!folder) return std::nullopt;
    const auto before = processorTicks(*folder);
    std::this_thread::sleep_for(kWaitMeasured);
    const auto after = processorTicks(*folder);
    if (!before || !after) return std::nullopt;
    return *after - *before;
}

}  // namespace

// A child that did not get raises held up (its ended thread left the heap's lock taken,
// or its start came too late) says nothing of the runtime's locks; the next one tries.
TEST(LongLife, ExitAfterAThreadWasEndedInsideARaiseEndsOrWaitsWithoutTheProcessor) {
    std::string seen;
    for (int number = 1; number <= 4; ++number) {
        ChildRun child(number);
        ASSERT_TRUE(child.started()) << "the child copy of the suite did not start";
        const std::string output = child.outputUntil(kHeldUp, 40s);
        const auto heldUp = lineWith(output, kHeldUp);
        if (!heldUp) {
            seen += "child " + std::to_string(number) + ":\n" +
                    output.substr(output.size() > 400 ? output.size() - 400 : 0);
            continue;
        }
        const auto ticks = ticksWhileExiting(child);
        if (!ticks) {
            std::printf("child %d: %s; it ended\n", number, heldUp->c_str());
            EXPECT_TRUE(child.ended()) << "the child still runs, but its processor time cannot be read";
            return;
        }
        std::printf("child %d: %s; %s, %ld ticks in its exit's %lld s\n", number, heldUp->c_str(),
                    child.ended() ? "ended" : "still waiting", *ticks, static_cast<long long>(kWaitMeasured.count()));
        EXPECT_LE(*ticks, kMostTicksWhileWaiting) << "the exit spins on a lock the ended thread left taken";
        return;
    }
    FAIL() << "no child got a raise held up by an ended thread:\n" << seen;
}
