// The foreign exceptions that only Windows hands to the host: a processor fault inside a
// call, and a fault the host resumes, which the search for a handler passes by.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "hostsim/expansion_host.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/lock_probe.h"
#include "tests/foreign_exception_test.h"

using namespace hostsim;

using foreign_exception_test::kHostFault;
using foreign_exception_test::kValueTextFault;
using foreign_exception_test::RaisingWindow;

namespace {

// Whether PluginLock is held (by the calling thread): another thread, made before the
// call, cannot get in within two seconds.
bool heldOnceHere(LockProber& prober) { return !prober.through(std::chrono::seconds(2)); }

}  // namespace

// A processor fault is the host's only under Windows; natively it would end the process.
TEST_F(RaisingWindow, AFaultAfterTheListingLeftTheLockLeavesTheReportsHoldAsItWas) {
    // The report of PElectro holds the lock once. PrintCompo from the window procedure takes
    // it again for the catalogue, leaves it, and then faults on the host's text buffer: the
    // report must still hold the lock, not once less.
    const auto& api = plugin().api();
    const LibraryTable zeroHandle({{u"x.dll", 0}});
    const GuardedBlock text(200);
    text.makeReadOnly();
    const GuardedBlock numbers(21);
    LockProber prober(api);
    std::optional<std::uint32_t> raised;
    bool heldInside = false;
    window.setHandler([&](const WindowMessage& m) {
        if (m.message != 1028) return;
        raised = catchRaised([&] {
            api.PrintCompo(0, text.address(), 100, 1, 9, 0, numbers.address(), numbers.address() + 10,
                           numbers.address() + 20, 0);
        });
        heldInside = heldOnceHere(prober);
    });
    api.PElectro(0, window.handle(), 9, zeroHandle.reference(), 0);
    EXPECT_EQ(raised, 0xC0000005u);
    EXPECT_TRUE(heldInside) << "the fault in PrintCompo left the report's lock";
    EXPECT_TRUE(prober.through(std::chrono::seconds(5))) << "the lock stays held after the report";
}

TEST_F(RaisingWindow, AResumedFaultFindsTheCallGoingOnWithTheLockAndTheReferenceHeld) {
    // InitParCompo reports the missing StrVumToFloat while it holds a reference on the
    // host's vector; the window procedure raises a continuable fault, which the host
    // resumes. Only an unwind gives back what the call holds: the search for a handler
    // passes it by.
    const auto& api = plugin().api();
    const LibraryTable table({{u"pelmorad.dll", plugin().loadValueLibrary("pelmorad_no_vumtofloat")}});
    raiseOnShow = false;
    api.PElectro(0, window.handle(), 9, table.reference(), 0);
    window.setHandler([](const WindowMessage& m) {
        if (m.message == 1028) raiseResumable(kHostFault);
    });
    const ExpansionHost expansion(0, {}, 4);
    const HostArray vector(sizeof(double), 4);
    vector.setReferenceCount(3);
    LockProber prober(api);
    std::int32_t countWhenRaised = 0;
    bool heldWhenRaised = false;
    std::uint8_t result = 1;
    const ResumedRun run = resumeRaised(
        kHostFault, [&] { result = expansion.expand(vector.pointer(), true); },
        [&](std::uint32_t) {
            countWhenRaised = vector.referenceCount();
            heldWhenRaised = heldOnceHere(prober);
        });
    EXPECT_EQ(run.resumed, 1u);
    EXPECT_EQ(run.caught, std::nullopt);
    EXPECT_EQ(countWhenRaised, 4) << "the reference was given back while the fault was only passing by";
    EXPECT_TRUE(heldWhenRaised) << "the lock was given back while the fault was only passing by";
    EXPECT_EQ(result, 0);  // the report gave up the call, as without the fault
    EXPECT_EQ(window.messages().size(), 3u) << "the report goes on after the fault";
    EXPECT_EQ(vector.referenceCount(), 3);
    EXPECT_TRUE(prober.through(std::chrono::seconds(5))) << "the lock stays held after the call";
}

TEST(ForeignFaults, AResumedFaultOfTheValueTextLibraryLetsTheCheckGoOnUnderTheLock) {
    const auto& api = plugin().api();
    HostWindow window;
    const LibraryTable table({{u"pelmorad.dll", plugin().loadValueLibrary("pelmorad_resumable")}});
    api.PElectro(0, window.handle(), 9, table.reference(), 0);
    TextBuffer values(64, u"3;12000V;1A;");
    LockProber prober(api);
    bool heldEveryTime = true;
    const ResumedRun run = resumeRaised(
        kValueTextFault, [&] { api.CtlValCompo(values.address(), 64, 4, 9, 0, 0, 0); },
        [&](std::uint32_t) { heldEveryTime = heldEveryTime && heldOnceHere(prober); });
    EXPECT_EQ(run.resumed, 2u);  // StrVumToFloat once for each electrical value
    EXPECT_EQ(run.caught, std::nullopt);
    EXPECT_TRUE(heldEveryTime) << "the lock was given back while the fault was only passing by";
    EXPECT_EQ(values.text(), u"3;12k;1;");
    EXPECT_TRUE(prober.through(std::chrono::seconds(5))) << "the lock stays held after the call";
    detachWindow();
}

// A processor fault inside the plug-in (the host handed over memory it cannot reach) is
// the host's to handle too; natively it would end the process.
TEST(ForeignFaults, AnAccessViolationInsideACallReachesTheCallerAndTheLockIsFree) {
    constexpr std::uint32_t kAccessViolation = 0xC0000005;
    const auto& api = plugin().api();
    const GuardedBlock unreachable(0);  // starts on the no-access page
    HostArray components(record::kSize, 1);
    components.setVariable(unreachable.data() + 8);
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {.what = "GetCompo into an unreachable buffer",
         .call = [&] { api.GetCompo(unreachable.address(), 300, 9, 0); }},
        {.what = "NumChgCompo on an unreachable array",
         .call = [&] { api.NumChgCompo(0, 0, 0, components.reference(), 0, 0, 0, 0, 0); }},
        // PrintCompo holds the lock only while the catalogue is written; the fault comes
        // after it, when the line is written.
        {.what = "PrintCompo into an unreachable buffer",
         .call =
             [&] {
                 GuardedBlock numbers(21);
                 api.PrintCompo(0, unreachable.address(), 300, 1, 9, 0, numbers.address(), numbers.address() + 10,
                                numbers.address() + 20, 0);
             }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catchRaised(c.call), kAccessViolation) << c.what;
        EXPECT_TRUE(lockIsFree()) << c.what;
    }
}
