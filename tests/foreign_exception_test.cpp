// Exceptions that are not the plug-in's own: raised by the host's window procedure while
// it handles a report, by the value-text library, or a processor fault. Each reaches the
// caller as it came, and the call gives back the lock and the reference it held.
#include <gtest/gtest.h>

#include "hostsim/expansion_host.h"
#include "hostsim/fixture.h"
#include "hostsim/lock_probe.h"

using namespace host;

namespace {

constexpr std::uint32_t kHostFault = 0xE0001028;
constexpr std::uint32_t kValueTextFault = 0xE0504C4D;

// A host window on the calling thread, as a host has it, whose procedure raises a fault
// of its own when it is asked to show a report.
class RaisingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.setHandler([this](const WindowMessage& m) {
            if (m.message == 1028 && raiseOnShow) raiseForeign(kHostFault);
        });
        plugin().api().PElectro(0, window.handle(), 9, 0, 0);
    }
    void TearDown() override { detachWindow(); }

    HostWindow window{HostWindow::Thread::Caller};
    bool raiseOnShow = true;
};

}  // namespace

TEST_F(RaisingWindow, TheHostsFaultDuringAReportReachesTheCallerAndTheLockIsFree) {
    const auto& api = plugin().api();
    const LibraryTable zeroHandle({{u"x.dll", 0}});
    EXPECT_EQ(catchRaised([&] { api.PElectro(0, window.handle(), 9, zeroHandle.reference(), 0); }), kHostFault);
    EXPECT_TRUE(lockIsFree());
    // The report got as far as the message that raised: 1030 never went out.
    const auto messages = window.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].message, 1029u);
    EXPECT_EQ(messages[1].message, 1028u);
}

TEST_F(RaisingWindow, AFaultInAReEnteredCallLeavesTheLockAsOftenAsItWasEntered) {
    // The first report's handler calls PElectro again, whose own report raises: two calls
    // are abandoned at once, each having entered the lock once.
    const auto& api = plugin().api();
    const LibraryTable zeroHandle({{u"x.dll", 0}});
    int shown = 0;
    window.setHandler([&](const WindowMessage& m) {
        if (m.message != 1028) return;
        if (++shown == 1) api.PElectro(0, window.handle(), 9, zeroHandle.reference(), 0);
        raiseForeign(kHostFault);
    });
    EXPECT_EQ(catchRaised([&] { api.PElectro(0, window.handle(), 9, zeroHandle.reference(), 0); }), kHostFault);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(lockIsFree());
}

TEST_F(RaisingWindow, AFaultDuringTheExpansionReportDropsTheReferenceOnTheHostsVector) {
    // Without StrVumToFloat InitParCompo reports error 6 while it holds a reference on the
    // vector the host gave it.
    const auto& api = plugin().api();
    const LibraryTable table({{u"pelmorad.dll", plugin().loadValueLibrary("pelmorad_no_vumtofloat")}});
    raiseOnShow = false;
    api.PElectro(0, window.handle(), 9, table.reference(), 0);
    raiseOnShow = true;

    const ExpansionHost expansion(0, {}, 4);
    HostArray vector(sizeof(double), 4);
    vector.setReferenceCount(3);
    write<std::uint16_t>(expansion.slot.data(), 0, 7);
    const auto slotBefore = expansion.slot.snapshot();
    const auto elementsBefore = expansion.elements.snapshot();
    EXPECT_EQ(catchRaised([&] { expansion.expand(vector.pointer(), true); }), kHostFault);
    EXPECT_EQ(vector.referenceCount(), 3);
    EXPECT_EQ(expansion.slot.snapshot(), slotBefore);
    EXPECT_EQ(expansion.elements.snapshot(), elementsBefore);
    EXPECT_TRUE(lockIsFree());
}

#ifdef _WIN32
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
#endif

TEST(ForeignFaults, TheValueTextLibrarysFaultReachesTheCallerAndTheLockIsFree) {
    const auto& api = plugin().api();
    HostWindow window;
    const LibraryTable table({{u"pelmorad.dll", plugin().loadValueLibrary("pelmorad_raising")}});
    api.PElectro(0, window.handle(), 9, table.reference(), 0);

    const ExpansionHost rotary(4, u"3;12V;1A;");
    TextBuffer values(64, u"3;12V;1A;");
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    const std::vector<Case> cases = {
        {.what = "CtlValCompo", .call = [&] { api.CtlValCompo(values.address(), 64, 4, 9, 0, 0, 0); }},
        {.what = "InitParCompo", .call = [&] { rotary.expand(); }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catchRaised(c.call), kValueTextFault) << c.what;
        EXPECT_TRUE(lockIsFree()) << c.what;
    }
    EXPECT_TRUE(window.reports().empty());
    detachWindow();
}

TEST(ForeignFaults, AFaultWhileTheVectorIsBuiltLeavesTheHostsVectorCountedAsItCame) {
    // The host's vector is given back when the call's own vector replaces it, before the
    // texts are read; the fault while they are read must not give it back once more.
    const auto& api = plugin().api();
    HostWindow window;
    const LibraryTable table({{u"pelmorad.dll", plugin().loadValueLibrary("pelmorad_raising")}});
    api.PElectro(0, window.handle(), 9, table.reference(), 0);
    const ExpansionHost rotary(4, u"3;12V;1A;");
    const HostArray vector(sizeof(double), 4);
    vector.setReferenceCount(3);
    EXPECT_EQ(catchRaised([&] { rotary.expand(vector.pointer(), false); }), kValueTextFault);
    EXPECT_EQ(vector.referenceCount(), 3);
    EXPECT_TRUE(lockIsFree());
    detachWindow();
}

#ifdef _WIN32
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
#endif
