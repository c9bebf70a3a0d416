// What a call takes from the heap it gives back on every exit, also when an exception that
// is not the plug-in's own leaves it: a value-text library that raises, a host pointer on a
// read-only page. Each way out is taken thousands of times: heap in use stays flat, the
// lock is free after the calls, and nothing is written that the call may not write.
#include "tests/call_memory_test.h"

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

using namespace hostsim;
using call_memory_test::CallMemory;
using call_memory_test::HostCall;
using call_memory_test::kSlack;
using call_memory_test::Leaving;
using call_memory_test::processorFaultCalls;
using call_memory_test::valueList;

namespace {

constexpr std::uint32_t kValueTextFault = 0xE0504C4D;
constexpr int kCalls = 2000;

std::vector<Leaving> leavingCalls() {
    const std::u16string rotary = u"3;12V;1A;";
    // Long enough for the checked list to outgrow what the call keeps on its stack, in short
    // values past 1,024 units: its block grows three times, the two blocks taking turns.
    std::u16string longList = rotary;
    for (int value = 0; value < 300; ++value) longList += u"xyz;";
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
    // The position first, 3 spelled with leading zeros and kept as typed: the checked list
    // has left its room on the stack for the heap (past 1,024 units, grown three times)
    // when the voltage's call raises, and the work area is held from the first value on.
    const std::u16string grown = std::u16string(300, u'0') + rotary;
    const std::u16string grownThrice = std::u16string(1100, u'0') + rotary;
    calls.push_back({"CtlValCompo, StrVumToFloat raises after the list left the stack", "pelmorad_raising",
                     kValueTextFault, [=](HostCall& c, bool) { valueList(c, grown, 4); }});
    calls.push_back({"CtlValCompo, StrVumToFloat raises after the list grew three times", "pelmorad_raising",
                     kValueTextFault, [=](HostCall& c, bool) { valueList(c, grownThrice, 4); }});
    const std::vector<Leaving> faults = processorFaultCalls(longList);
    calls.insert(calls.end(), faults.begin(), faults.end());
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

// An error raised inside the plug-in needs the C++ runtime's exception state of the raising
// thread: natively the runtime's thread-local data, which goes back when the thread ends;
// under Windows the call's own, in its unwind frame, which no thread keeps. Threads one
// after the other each raise the range error once.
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
