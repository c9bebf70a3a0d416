// The fixture's frame: attach, identity, the two fixed answers and the calculation step.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "base/checked.h"
#include "base/counted_array.h"
#include "base/host_text.h"
#include "fixture_library/fixture_library.h"
#include "plugin/boundary.h"
#include "plugin/channel.h"
#include "plugin/slots.h"
#include "valuelib/value_library.h"

using namespace kovask;

namespace fixture {
namespace {

// PrintCompo stores its language before it takes the lock, as a host's other libraries do.
std::atomic<std::uint16_t> currentLanguage{0};

// The Identity calls in flight, for the fault whose answer differs only when two meet.
std::atomic<int> identityCalls{0};

// The broken variant's fault while it loads, in a static initialiser of its own: a read
// of an address that no module has, which the optimiser cannot see through.
[[maybe_unused]] const int crashedWhileLoading = [] {
    if constexpr (kBreak == Break::Load) {
        const volatile std::uintptr_t nowhere = 16;
        return *reinterpret_cast<const volatile int*>(nowhere);
    }
    return 0;
}();

// Entry i goes into the i-th buffer that Identity is given, so the order here is part of the
// answer.
constexpr std::array<std::string_view, 5> kIdentity = {"Fixture components", "Fx", "V1.0", "example.invalid",
                                                       "Fixture"};

// LibraryEntry: 56 bytes, the name in 17 units at 0, the module handle at 36.
constexpr std::size_t kEntrySize = 56;
// The 17 units fill bytes 0 to 33. A name that uses all of them has no terminator, so a scan must
// stop at this count as well as at a zero unit.
constexpr std::size_t kNameUnits = 17;

bool namesValueLibrary(const std::byte* entry) {
    constexpr std::u16string_view kName = u"pelmorad.dll";
    std::size_t length = 0;
    while (length < kNameUnits && loadField<char16_t>(entry, length * 2) != u'\0') ++length;
    if (length != kName.size()) return false;
    const bool folds = !faulty(Fault::NameCaseKept);
    for (std::size_t i = 0; i < length; ++i) {
        char16_t unit = loadField<char16_t>(entry, i * 2);
        if (folds && unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
        if (unit != kName[i]) return false;
    }
    return true;
}

// Changes ebx behind the compiler's back, as a hand-written routine that forgets to keep
// it might: on x86-64 natively the register is rbx's lower half, changed all the same.
[[gnu::noinline]] void clobberEbx() { asm volatile("notl %%ebx" : : :); }

// Sets the x87 invalid-operation flag without an operation (fnstenv and fldenv wait for
// nothing): masked, as the usual control word has it, the flag is harmless; unmasked, as a
// Pascal host has it, the caller's next floating-point instruction traps.
void raiseInvalidFlag() {
    std::uint16_t environment[14] = {};
    asm volatile("fnstenv %0" : "=m"(environment));
    environment[2] |= 0x0001;
    asm volatile("fldenv %0" : : "m"(environment));
}

}  // namespace

void rememberLanguage(std::uint16_t language) { currentLanguage = language; }

std::uint16_t languageSlot(Slot slot, bool attaching) {
    const bool whole = faulty(Fault::LanguageWholeSlot) || (attaching && faulty(Fault::AttachLanguageWholeSlot));
    if (whole && low32(slot) > 0xFFFF) return 0;
    return low16(slot);
}

namespace {
// The thread that holds the lock and how often, for the fault under which it cannot hold
// it twice; written only by that thread while it holds it (no thread-local storage: no
// shared library of the native build has any).
std::atomic<std::thread::id> holder{};
int holderDepth = 0;

// The lock for the length of one call of an export that takes none, under the fault
// that makes it take one.
class LockedUnderFault {
public:
    explicit LockedUnderFault(Fault fault) : locked_(faulty(fault)) {
        if (locked_) enterLock();
    }
    ~LockedUnderFault() {
        if (locked_) leaveLock();
    }
    LockedUnderFault(const LockedUnderFault&) = delete;
    LockedUnderFault& operator=(const LockedUnderFault&) = delete;

private:
    bool locked_;
};

// Whether another thread gets the lock within `time`, for a thread that believes it holds
// it: a call abandoned by a foreign exception gave the lock back through its unwind frame,
// past leaveLock, and the other thread's entry puts the record right.
bool anotherThreadGetsIt(std::chrono::seconds time) {
    auto got = std::make_shared<std::atomic<bool>>(false);
    std::thread probe([got] {
        enterLock();
        leaveLock();
        *got = true;
    });
    const auto until = std::chrono::steady_clock::now() + time;
    while (!*got && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (*got) {
        probe.join();
    } else {
        probe.detach();  // it waits with this thread, for ever
    }
    return *got;
}
}  // namespace

void enterLock() {
    const bool heldHere = holder.load() == std::this_thread::get_id();
    if (heldHere && faulty(Fault::LockNotReentrant) && !anotherThreadGetsIt(std::chrono::seconds(10))) {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    platform::lockEnter();
    // Whoever the record names holds the lock no longer when this thread has got it.
    if (holder.load() != std::this_thread::get_id()) holderDepth = 0;
    if (holderDepth++ == 0) holder = std::this_thread::get_id();
}

void leaveLock() {
    if (--holderDepth == 0) holder = std::thread::id();
    platform::lockLeave();
}

namespace {
std::uint32_t valueModule = 0;
}  // namespace

void keepValueLibrary(std::uint32_t module) {
    valueModule = module;
    rememberValueLibrary(module);
}
std::uint32_t keptValueLibrary() { return valueModule; }
std::uint16_t rememberedLanguage() { return currentLanguage; }

void writeText(char16_t* buffer, std::int32_t capacity, std::u16string_view text) {
    textLimit(capacity);
    const auto length = static_cast<std::int32_t>(text.size());
    const bool unterminated = (capacity == 1 && faulty(Fault::Capacity1NoNul)) ||
                              (capacity == 2 && faulty(Fault::Capacity2NoNul)) ||
                              (capacity == length && faulty(Fault::CapacityOneShortNoNul));
    if (unterminated) {
        std::copy_n(text.begin(), std::min(capacity, length), buffer);  // no room kept for the NUL
        return;
    }
    const bool overruns = kBreak == Break::Capacity || kBreak == Break::Overrun;
    const std::int32_t given = overruns && capacity < INT32_MAX ? capacity + 1 : capacity;
    HostTextWriter(buffer, given).append(text);
}

}  // namespace fixture

using namespace fixture;

KOVASK_EXPORT void KOVASK_CALL PElectro(Slot, Slot window, Slot language, Slot table, Slot) {
    callBoundaryVoid([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        const CountedArray entries = CountedArray::byReference(pointerSlot(table), kEntrySize);
        const std::uint32_t count = entries.count();
        if (count == 0 && faulty(Fault::NoTableForgets)) keepValueLibrary(0);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::byte* entry = entries.at(i);
            const auto module = loadField<std::uint32_t>(entry, 36);
            if (module == 0) {
                if (faulty(Fault::FailedAttachForgets)) keepValueLibrary(0);
                fixture::report(fixture::kReportHandleZero);
                if (faulty(Fault::LockKeptAfterReport)) platform::lockEnter();
                return;
            }
            if (namesValueLibrary(entry)) {
                keepValueLibrary(module);
                if (!faulty(Fault::ScanPastMatch)) break;
            }
        }
        if (window != 0 || !faulty(Fault::WindowZeroKept)) setReportWindow(window);
        rememberLanguage(languageSlot(language, true));
        if (faulty(Fault::ReportOnAttach)) fixture::report(fixture::kReportHandleZero);
        if constexpr (kBreak == Break::Child) {
            static std::once_flag started;
            std::call_once(started, startLingeringProcess);
        }
    });
}

KOVASK_EXPORT void KOVASK_CALL Identity(Slot b1, Slot m1, Slot b2, Slot m2, Slot b3, Slot m3, Slot b4, Slot m4, Slot b5,
                                        Slot m5) {
    const LockedUnderFault lock(Fault::LockFreeExportLocks);
    const Slot buffers[5] = {b1, b2, b3, b4, b5};
    const Slot maxima[5] = {m1, m2, m3, m4, m5};
    for (std::size_t i = 0; i < 5; ++i) {
        auto* buffer = static_cast<std::uint8_t*>(pointerSlot(buffers[i]));
        const std::uint32_t asked = low32(maxima[i]);
        const std::uint32_t most = faulty(Fault::IdentityNoModulo) ? std::min<std::uint32_t>(asked, 255) : asked % 256;
        std::size_t length = std::min<std::size_t>(kIdentity[i].size(), most);
        if (faulty(Fault::IdentityCutAtItsLength) && most == kIdentity[i].size()) --length;
        buffer[0] = static_cast<std::uint8_t>(length);
        if (faulty(Fault::NameCutLengthByte) && i == 4 && length < kIdentity[i].size()) ++buffer[0];
        std::memcpy(buffer + 1, kIdentity[i].data(), length);
        if (faulty(Fault::IdentityNul) && length < most) buffer[length + 1] = 0;
        if (faulty(Fault::IdentityTab) && i == 4 && length > 0) buffer[1] = '\t';
        if (faulty(Fault::RaceIdentity) && i == 0) {
            const CallInFlight call(identityCalls);
            if (call.met() && length > 0) buffer[1] = '?';
        }
    }
}

KOVASK_EXPORT std::uint16_t KOVASK_CALL GetTypOp() {
    if constexpr (kBreak == Break::X87) {
        std::uint16_t control = 0;
        asm volatile("fnstcw %0" : "=m"(control));
        control ^= 0x0100;  // precision control
        asm volatile("fldcw %0" : : "m"(control));
    }
    if (faulty(Fault::X87Stack)) asm volatile("fld1");
    if (faulty(Fault::Mxcsr)) {
        std::uint32_t mxcsr = 0;
        asm volatile("stmxcsr %0" : "=m"(mxcsr));
        mxcsr ^= 0x6000;  // rounding control
        asm volatile("ldmxcsr %0" : : "m"(mxcsr));
    }
    if (faulty(Fault::Ebx)) clobberEbx();
    if (faulty(Fault::PendingUnderPascal)) raiseInvalidFlag();
    return 2;
}

#if FIXTURE_BREAK_SLOTS
KOVASK_EXPORT std::int32_t KOVASK_CALL RInCompo(Slot, Slot, Slot) { return 15; }
#else
KOVASK_EXPORT std::int32_t KOVASK_CALL RInCompo(Slot, Slot, Slot, Slot) { return 15; }
#endif

#define FIXTURE_SLOTS_29                                                                                              \
    Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, \
        Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot, Slot

KOVASK_EXPORT std::uint8_t KOVASK_CALL CalCompo(FIXTURE_SLOTS_29) { return faulty(Fault::CalcResult2) ? 2 : 1; }
