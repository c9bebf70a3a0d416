// Exceptions that are not the plug-in's own: raised by the host's window procedure while
// it handles a report, or by the value-text library. Each reaches the caller as it came,
// and the call gives back the lock and the reference it held. What only Windows hands to
// the host, a processor fault and a fault the host resumes, is in the _win32 file.
#include "tests/foreign_exception_test.h"

#include <gtest/gtest.h>

#include "hostsim/expansion_host.h"
#include "hostsim/field_access.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"

using namespace hostsim;

using foreign_exception_test::kHostFault;
using foreign_exception_test::kValueTextFault;
using foreign_exception_test::RaisingWindow;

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
