// What a call takes from the heap it gives back on every exit, also when an exception that
// is not the plug-in's own leaves it: a value-text library that raises, a host pointer on a
// read-only page. Each way out is taken thousands of times: heap in use stays flat, the
// lock is free after the calls, and nothing is written that the call may not write.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostsim/bed_thread.h"
#include "hostsim/expansion_host.h"
#include "hostsim/fixture.h"
#include "hostsim/lock_probe.h"
#include "hostsim/plugin_heap.h"

using namespace host;

namespace {

constexpr std::uint32_t kValueTextFault = 0xE0504C4D;
constexpr int kCalls = 2000;
// What heap in use may grow by over all the calls: a block the C++ runtime keeps from the
// first error it raises, never a work area (10000 bytes) or the listing's block.
constexpr std::int64_t kSlack = 4096;

// The host memory of one call, block by block, and the call itself.
struct HostCall {
    std::vector<std::unique_ptr<GuardedBlock>> blocks;
    std::function<void()> run;

    GuardedBlock& block(std::size_t size) {
        auto& b = *blocks.emplace_back(std::make_unique<GuardedBlock>(size));
        b.fill(std::byte{0xA5});
        return b;
    }
    [[nodiscard]] std::vector<std::vector<std::byte>> state() const {
        std::vector<std::vector<std::byte>> all;
        for (const auto& b : blocks) all.push_back(b->snapshot());
        return all;
    }
};

// A call that an exception of the host's leaves. `prepare` sets it up on host memory of its
// own; with `faulting` false it sets up the same call with every page writable, which
// shows what the whole call writes.
struct Leaving {
    const char* what;
    const char* library;  // the value-text library in the host's table
    std::uint32_t raised;
    std::function<void(HostCall&, bool faulting)> prepare;
    bool writesBeforeItRaises = false;
};

void valueList(HostCall& c, const std::u16string& values, std::uint32_t kind, bool readOnly = false) {
    GuardedBlock& buffer = c.block((values.size() + 1) * 2);
    std::memcpy(buffer.data(), values.c_str(), (values.size() + 1) * 2);
    if (readOnly) buffer.makeReadOnly();
    const auto capacity = static_cast<Slot>(values.size() + 1);
    c.run = [address = buffer.address(), capacity, kind] {
        plugin().api().CtlValCompo(address, capacity, kind, 9, 0, 0, 0);
    };
}

#ifdef _WIN32
// PrintCompo of `line` with one of its four host pointers (0 the text, 1 and 2 the
// numbers, 3 the end flag) on a read-only page, or none (-1).
void listingLine(HostCall& c, std::int32_t line, int readOnly) {
    const std::size_t sizes[] = {100 * 2, 10, 10, 1};
    Slot at[4] = {};
    for (int i = 0; i < 4; ++i) {
        GuardedBlock& b = c.block(sizes[i]);
        if (i == readOnly) b.makeReadOnly();
        at[i] = b.address();
    }
    c.run = [=] { plugin().api().PrintCompo(0, at[0], 100, line, 9, 0, at[1], at[2], at[3], 0); };
}
#endif

std::vector<Leaving> leavingCalls() {
    const std::u16string rotary = u"3;12V;1A;";
    // Long enough for the checked list to outgrow what the call keeps on its stack.
    const std::u16string longList = rotary + std::u16string(600, u'x') + u";";
    std::vector<Leaving> calls = {
        {"CtlValCompo, StrToStrVum raises", "pelmorad_raising_strtostrvum", kValueTextFault,
         [=](HostCall& c, bool) { valueList(c, rotary, 4); }},
        {"CtlValCompo, StrVumToFloat raises", "pelmorad_raising", kValueTextFault,
         [=](HostCall& c, bool) { valueList(c, longList, 4); }},
        {"InitParCompo, StrVumToFloat raises", "pelmorad_raising", kValueTextFault,
         [](HostCall& c, bool) {
             auto expansion = std::make_shared<ExpansionHost>(4, u"3;12V;1A;");
             c.run = [expansion] { expansion->expand(); };
         }},
    };
#ifdef _WIN32
    constexpr std::uint32_t kAccessViolation = 0xC0000005;
    calls.push_back({"CtlValCompo, the list on a read-only page", "pelmorad", kAccessViolation,
                     [=](HostCall& c, bool faulting) { valueList(c, longList, 4, faulting); }});
    const char* const pointers[] = {"PrintCompo, Buffer on a read-only page", "PrintCompo, FirstNumber read-only",
                                    "PrintCompo, SecondNumber read-only", "PrintCompo, EndFlag read-only"};
    for (int p = 0; p < 4; ++p) {
        calls.push_back({pointers[p], "pelmorad", kAccessViolation,
                         [p](HostCall& c, bool faulting) { listingLine(c, 1, faulting ? p : -1); }, true});
    }
    calls.push_back({"PrintCompo past the end, EndFlag read-only", "pelmorad", kAccessViolation,
                     [](HostCall& c, bool faulting) { listingLine(c, 10, faulting ? 3 : -1); }, true});
#endif
    return calls;
}

// What the first call may leave in the host's memory: nothing, or in each block what it
// held or what the whole call writes there.
void expectLeftAsAllowed(const Leaving& l, const HostCall& c, const std::vector<std::vector<std::byte>>& untouched) {
    const auto after = c.state();
    if (!l.writesBeforeItRaises) {
        EXPECT_EQ(after, untouched) << l.what << " wrote into the host's memory";
        return;
    }
    HostCall whole;
    l.prepare(whole, false);
    whole.run();
    const auto written = whole.state();
    for (std::size_t b = 0; b < after.size(); ++b) {
        EXPECT_TRUE(after[b] == untouched[b] || after[b] == written[b]) << l.what << ": block " << b;
    }
}

class CallMemory : public ::testing::Test {
protected:
    void attach(const char* library) {
        const LibraryTable table({{u"pelmorad.dll", plugin().loadValueLibrary(library)}});
        plugin().api().PElectro(0, window.handle(), 9, table.reference(), 0);
    }
    void TearDown() override { detachWindow(); }

    HostWindow window;
};

// Every call raises what it should and leaves the host's memory as the first did; heap in use does not
// grow from one call to the next, and the lock is free. Natively the lock depth of this
// thread is read after every call; under Windows another thread takes the lock every
// hundredth call and after the last (a lock one call keeps stays kept, so a later probe
// sees it too).
void leaveOften(const Leaving& l, LockProber& prober) {
    HostCall c;
    l.prepare(c, true);
    const auto untouched = c.state();
    ASSERT_EQ(catchRaised(c.run), l.raised) << l.what;  // the first call may set up the runtime's own
    expectLeftAsAllowed(l, c, untouched);
    const auto leftByTheFirst = c.state();
    const std::int64_t before = *plugin_heap::bytesInUse();
    for (int call = 1; call <= kCalls; ++call) {
        ASSERT_EQ(catchRaised(c.run), l.raised) << l.what << ", call " << call;
        const std::int64_t grown = *plugin_heap::bytesInUse() - before;
        ASSERT_LE(grown, kSlack) << l.what << ": heap in use grew by " << grown << " bytes in " << call << " calls";
        ASSERT_EQ(c.state(), leftByTheFirst) << l.what << ", call " << call << " wrote what the first did not";
        if (const auto depth = lockDepth()) {
            ASSERT_EQ(*depth, 0u) << l.what << ", call " << call;
        } else if (call % 100 == 0 || call == kCalls) {
            ASSERT_TRUE(prober.through(std::chrono::seconds(5))) << l.what << ": the lock is held after call " << call;
        }
    }
}

}  // namespace

TEST_F(CallMemory, ACallLeftByAForeignExceptionKeepsNoneOfItsMemory) {
    ASSERT_TRUE(plugin_heap::bytesInUse().has_value()) << "this build cannot tell heap in use";
    LockProber prober(plugin().api());
    for (const Leaving& l : leavingCalls()) {
        attach(l.library);
        leaveOften(l, prober);
    }
}

// An error raised inside the plug-in makes the C++ runtime keep data of the raising thread
// (its exception state, in emulated thread-local storage under Windows); when the thread
// ends, that data goes back. Threads one after the other each raise the range error once.
TEST_F(CallMemory, ThreadsThatRaisedAnErrorKeepNoneOfTheRuntimesMemoryWhenTheyEnd) {
    ASSERT_TRUE(plugin_heap::bytesInUse().has_value()) << "this build cannot tell heap in use";
    attach("pelmorad");
    const auto raiseOnce = [] {
        std::array<char16_t, 4> text{};
        EXPECT_EQ(catchRaised([&] { plugin().api().GetCompo(reinterpret_cast<Slot>(text.data()), 0, 9, 0); }),
                  kRangeError);
    };
    // Each thread the test bed's own, ended (and joined) before the next starts.
    const auto inAThreadOfItsOwn = [&raiseOnce] {
        BedThread thread("a thread that raises an error once");
        thread.hand(raiseOnce);
        ASSERT_TRUE(thread.returned(kGetInTime)) << "GetCompo did not come back";
    };
    inAThreadOfItsOwn();  // the first error may set up what the runtime keeps for good
    const std::int64_t before = *plugin_heap::bytesInUse();
    constexpr int kThreads = 64;
    for (int t = 0; t < kThreads; ++t) inAThreadOfItsOwn();
    const std::int64_t grown = *plugin_heap::bytesInUse() - before;
    EXPECT_LE(grown, 256) << "heap in use grew by " << grown << " bytes over " << kThreads << " threads";
}

#ifdef _WIN32
TEST_F(CallMemory, PrintCompoHasGivenItsBlockBackBeforeItCopiesTheLine) {
    // With the text buffer read-only the copy of the line faults; the host looks at the heap
    // before anything of the call is unwound.
    attach("pelmorad");
    HostCall c;
    listingLine(c, 1, 0);
    (void)catchRaised(c.run);
    const std::int64_t before = *plugin_heap::bytesInUse();
    std::int64_t heldAtTheFault = -1;
    EXPECT_EQ(catchRaised(c.run, [&](std::uint32_t) { heldAtTheFault = *plugin_heap::bytesInUse() - before; }),
              0xC0000005u);
    EXPECT_GE(heldAtTheFault, 0) << "the host saw no fault";
    EXPECT_LE(heldAtTheFault, kSlack) << "bytes the call held when it copied the line";
}
#endif
