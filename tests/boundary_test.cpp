// Errors raised to the caller, the lock afterwards, and re-entry from the host's window
// procedure on the reporting thread.
#include <gtest/gtest.h>

#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/report_texts.h"

using namespace hostsim;

// The calls are stored as functions, so nothing runs while the table is built. Each one then goes
// through catchRaised, whose result must equal the expected code, and the lock is probed straight
// after it, so a call that kept the lock is named by its own case.
TEST(Boundary, EachErrorReachesTheCallerAndLeavesTheLockFree) {
    const auto& api = plugin().api();
    struct Case {
        const char* what;
        std::uint32_t code;
        std::function<void()> call;
    };
    const TextBuffer buffer(8);
    const HostArray none = HostArray::empty(record::kSize);
    GuardedBlock line(8);
    const std::vector<Case> cases = {
        {.what = "capacity 0", .code = kRangeError, .call = [&] { api.GetCompo(buffer.address(), 0, 9, 0); }},
        {.what = "capacity most negative",
         .code = kOverflowError,
         .call = [&] { api.GetCompo(buffer.address(), 0x80000000u, 9, 0); }},
        {.what = "index into a null array",
         .code = kRangeError,
         .call = [&] { api.MakeCompo(0, 0, none.reference(), 0, 0, 0, 9); }},
        {.what = "negative listing line",
         .code = kListIndexError,
         .call =
             [&] {
                 // 0xFFFFFFFF is -1 as a signed 32-bit line number. The buffer and its capacity of
                 // 8 are valid, which leaves the line as the bad argument.
                 api.PrintCompo(0, buffer.address(), 8, 0xFFFFFFFFu, 9, 0, line.address(), line.address(),
                                line.address(), 0);
             }},
        {.what = "position that is no integer",
         .code = kConversionError,
         .call =
             [&] {
                 RecordByValue record{};
                 GuardedBlock descriptor(99);
                 api.TypeCompoVisual(record, descriptor.address(), 0);  // kind 0, empty position text
             }},
    };
    for (int round = 0; round < 2; ++round) {  // a second round: raising works again
        for (const Case& c : cases) {
            EXPECT_EQ(catchRaised(c.call), c.code) << c.what;
            EXPECT_TRUE(lockIsFree()) << c.what;
        }
    }
}

TEST(Boundary, TheHandlerOnTheReportingThreadMayCallLockingExports) {
    const auto& api = plugin().api();
    HostWindow window(HostWindow::Thread::Caller);
    api.PElectro(0, window.handle(), 9, 0, 0);
    std::u16string seenInside;
    window.setHandler([&](const WindowMessage& m) {
        // Other messages can reach the window too; answering only 1028 keeps the nested call to
        // the report itself.
        if (m.message != 1028) return;
        const TextBuffer buffer(300);
        // The handler runs on the thread that is inside PElectro, so a lock that its owner could
        // not enter again would hang here. Language 12 is French, which the text checked below
        // shows.
        api.GetCompo(buffer.address(), 300, 12, 0);  // enters the lock a second time
        seenInside = buffer.text();
    });
    // A library listed with handle 0 is what makes PElectro send the report, and so run the
    // handler.
    const LibraryTable table({{u"x.dll", 0}});
    api.PElectro(0, window.handle(), 9, table.reference(), 0);
    EXPECT_EQ(window.reports(), std::vector<std::u16string>{report::kHandleZero});
    // The prefix is exactly 14 units long, semicolon included.
    EXPECT_EQ(seenInside.substr(0, 14), u"PCommutateurs;");
    EXPECT_TRUE(lockIsFree());
    // The window is a local of this test, so it is detached before it goes out of scope.
    detachWindow();
}
