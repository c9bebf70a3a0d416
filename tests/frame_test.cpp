// Attaching, the message channel, identity, the fixed answers, and the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "hostsim/bed_thread.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/lock_holder.h"
#include "hostsim/lock_probe.h"
#include "hostsim/report_texts.h"
#include "hostsim/text_conversion.h"

using namespace hostsim;

namespace {

// Adds nothing to AttachedPlugin except a suite name. The tests take window, api() and attach()
// from the base and begin with a value library already attached, so a test about finding a library
// first has to put a different one in place.
class Attach : public AttachedPlugin {};

// The value library handle the plug-in holds shows in CtlValCompo: a missing
// StrVumToFloat is reported as error 2.
bool valueLibraryReachable(const Exports& api, HostWindow& window) {
    // Older reports would be counted as a missing library, so they go first. A caller that wants
    // to check the reports of its own call must do so before it calls this helper. The window has
    // to be the attached one: a report sent to another window leaves this one empty too.
    window.clear();
    // CtlValCompo rewrites the text in place, so the buffer has the full 64 units that the call
    // states and not just the length of the input.
    TextBuffer values(64, u"1;2;3;");
    api.CtlValCompo(values.address(), 64, 4, 9, 0, 0, 0);
    return window.reports().empty();
}

}  // namespace

// One PElectro call has to pass over a foreign entry, match the name whatever its case, and take
// over window and library together.
TEST_F(Attach, UppercaseNameAfterAnotherLibraryIsFound) {
    const std::uint32_t handle = plugin().loadValueLibrary("pelmorad");
    // Start from a library that lacks both functions, so that finding the real one shows.
    attach(u"pelmorad.dll", plugin().loadValueLibrary("pelmorad_no_vumtofloat"), 9);
    ASSERT_FALSE(valueLibraryReachable(api(), *window));

    HostWindow second;
    // The handle 0x7777 is never used as a library. It only has to be nonzero, because a zero
    // handle met on the way to the match ends the call with error 1.
    const LibraryTable table({{u"other.dll", 0x7777}, {u"PELMORAD.DLL", handle}});
    api().PElectro(1, second.handle(), 10, table.reference(), 0);
    EXPECT_TRUE(valueLibraryReachable(api(), second));
    // The language became 10: the rotary control label reads Spanish.
    RecordByValue record{};
    write<std::uint16_t>(record.bytes, record::kKind, 4);
    GuardedBlock block(descriptor::kSize);
    EXPECT_EQ(api().TypeCompoVisual(record, block.address(), 0), 3);
    EXPECT_EQ(read<char16_t>(block.data(), descriptor::kLabel + 2 * 3), u'i');  // "Posición"
}

// PElectro walks the table in order and stops at the first zero handle, up to and including the
// matching entry. In the first table that is other.dll, so 0x4242 is never reached; in the second,
// 0x1111 is passed over and the match itself is zero. Nothing is stored before the walk succeeds,
// which is why the report still goes to the earlier window.
TEST_F(Attach, ZeroHandleReachedIsErrorOneToTheEarlierWindowAndChangesNothing) {
    // Before the match, and at the match: both reach a zero handle.
    const std::vector<std::vector<LibraryTable::Entry>> tables = {
        {{u"other.dll", 0}, {u"pelmorad.dll", 0x4242}},
        {{u"other.dll", 0x1111}, {u"pelmorad.dll", 0}},
    };
    for (const auto& entries : tables) {
        window->clear();
        HostWindow newWindow;
        const LibraryTable table(entries);
        api().PElectro(1, newWindow.handle(), 12, table.reference(), 0);
        EXPECT_EQ(window->reports(), std::vector<std::u16string>{report::kHandleZero});
        EXPECT_TRUE(newWindow.messages().empty());
        // HostWindow, ValueLibrary and CurrentLanguage are as before: a report of error 2
        // still goes to the old window, and the value library still answers.
        EXPECT_TRUE(valueLibraryReachable(api(), *window));
        // Only the low 16 bits count as the language: 0x10009 gives 9, hence the English text.
        const TextBuffer schema(200);
        api().GetValCompo(schema.address(), 200, 1, 0x10009);  // a language slot with garbage above
        EXPECT_EQ(schema.text().substr(0, 9), u"Position;");
    }
}

// A report is an exchange of three messages: 1029 asks the window for a buffer, 1028 shows the
// text placed in it, and 1030 closes with the same buffer address.
TEST_F(Attach, MessagesComeInOrderWithTheExactText) {
    const LibraryTable table({{u"x.dll", 0}});
    api().PElectro(1, window->handle(), 9, table.reference(), 0);
    const auto messages = window->messages();
    // The indexes below need all three messages, so a wrong count ends the test here.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].message, 1029u);
    EXPECT_EQ(messages[0].wParam, 10000u);
    EXPECT_EQ(messages[0].lParam, 0);
    const auto buffer = reinterpret_cast<std::uintptr_t>(window->buffer());
    EXPECT_EQ(messages[1].message, 1028u);
    EXPECT_EQ(messages[1].wParam, buffer);
    EXPECT_EQ(messages[1].text, report::kHandleZero);
    EXPECT_EQ(messages[2].message, 1030u);
    EXPECT_EQ(messages[2].wParam, buffer);
}

// The window answers 1029 without a buffer. There is then nowhere to put the text, so neither 1028
// nor 1030 may follow.
TEST_F(Attach, NoBufferFromTheHostSendsNothingFurther) {
    window->setGivesBuffer(false);
    const LibraryTable table({{u"x.dll", 0}});
    api().PElectro(1, window->handle(), 9, table.reference(), 0);
    const auto messages = window->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].message, 1029u);
}

TEST_F(Attach, ReportWithoutHostWindowCrashesNothing) {
    const LibraryTable table({{u"x.dll", 0}});
    detachWindow();  // HostWindow becomes 0
    // The handle passed here is a working window, yet it gets no message: the zero handle in the
    // table fails the call before the new window is stored, and the report goes by the stored
    // window, which is 0.
    api().PElectro(1, window->handle(), 9, table.reference(), 0);
    EXPECT_TRUE(window->messages().empty());
}

// The walk ends at the first match. A zero handle after it would cause error 1 if it were read,
// and a second match would replace the library if the walk went on; the two orders of good and
// lacking show that the first one stays.
TEST_F(Attach, EntriesAfterTheMatchAreNotRead) {
    const std::uint32_t good = plugin().loadValueLibrary("pelmorad");
    const std::uint32_t lacking = plugin().loadValueLibrary("pelmorad_no_vumtofloat");
    struct Case {
        const char* what;
        std::vector<LibraryTable::Entry> entries;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {.what = "match then zero handle", .entries = {{u"pelmorad.dll", good}, {u"later.dll", 0}}, .reachable = true},
        {.what = "first of two matches wins",
         .entries = {{u"pelmorad.dll", good}, {u"pelmorad.dll", lacking}},
         .reachable = true},
        {.what = "first of two matches wins (other order)",
         .entries = {{u"pelmorad.dll", lacking}, {u"pelmorad.dll", good}},
         .reachable = false},
    };
    for (const Case& c : cases) {
        window->clear();
        const LibraryTable table(c.entries);
        api().PElectro(1, window->handle(), 9, table.reference(), 0);
        // Checked before valueLibraryReachable, which clears the window.
        EXPECT_TRUE(window->reports().empty()) << c.what;
        EXPECT_EQ(valueLibraryReachable(api(), *window), c.reachable) << c.what;
    }
}

// Each near miss carries the library without StrVumToFloat, so a name wrongly taken as a match
// shows as error 2. The whole name has to agree: no trimming of spaces, no stripping of a path,
// and no match on a prefix, as with the last name, whose first 12 units are exactly pelmorad.dll.
TEST_F(Attach, NamesThatDoNotMatchKeepTheLibrary) {
    const std::uint32_t lacking = plugin().loadValueLibrary("pelmorad_no_vumtofloat");
    // The value library found by SetUp stays through every table below.
    const std::vector<std::u16string> nearMisses = {
        u"pelmorad.dll ",     u"C:\\bin\\pelmorad.dll", u"pelmorad.dl", u"pelmorad", u"pelmorad.dllx",
        u"pelmorad.dllpelmo",  // 17 units, no NUL
    };
    for (const auto& name : nearMisses) {
        window->clear();
        const LibraryTable table({{name, lacking}});
        api().PElectro(1, window->handle(), 9, table.reference(), 0);
        EXPECT_TRUE(valueLibraryReachable(api(), *window)) << utf8(name);
    }
    // A null table reference and an empty table: success, nothing changes.
    const HostArray none = HostArray::empty(56);
    api().PElectro(1, window->handle(), 9, none.reference(), 0);
    api().PElectro(1, window->handle(), 9, 0, 0);
    EXPECT_TRUE(valueLibraryReachable(api(), *window));
    EXPECT_TRUE(window->reports().empty());
}

// Each text is written as a length byte followed by the characters. Only the low byte of the
// maximum counts: 256 is 0x100 and leaves 0, so all five texts are empty, while 0x10005 leaves 5
// and gives "Diver".
TEST(Identity, LengthsAndNoNulAfterTheText) {
    const auto& api = plugin().api();
    struct Case {
        std::uint32_t maxLength;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {.maxLength = 3, .expected = {"Div", "Qre", "V16", "www", "Kov"}},
        {.maxLength = 255, .expected = {"Divers Interrupteurs", "Qre", "V16.0", "www.kovask.example", "Kovask"}},
        {.maxLength = 256, .expected = {"", "", "", "", ""}},
        {.maxLength = 0x10005, .expected = {"Diver", "Qre", "V16.0", "www.k", "Kovas"}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<GuardedBlock>> buffers;
        for (int i = 0; i < 5; ++i) {
            // 64 bytes are enough even for a stated maximum of 255, since the longest text takes 1
            // + 20 bytes and the byte checked after it is still inside the block.
            buffers.push_back(std::make_unique<GuardedBlock>(64));
            // The fill makes an untouched byte recognisable when the end of the text is checked.
            buffers.back()->fill(std::byte{0xEE});
        }
        api.Identity(buffers[0]->address(), c.maxLength, buffers[1]->address(), c.maxLength, buffers[2]->address(),
                     c.maxLength, buffers[3]->address(), c.maxLength, buffers[4]->address(), c.maxLength);
        for (int i = 0; i < 5; ++i) {
            const auto* bytes = reinterpret_cast<const char*>(buffers[i]->data());
            const auto length = static_cast<unsigned char>(bytes[0]);
            EXPECT_EQ(std::string(bytes + 1, length), c.expected[i]) << c.maxLength;
            // With maximum 3 the length is in byte 0 and "Div" in bytes 1 to 3, so byte 4 must
            // still be 0xEE. The cast matters where char is signed, as 0xEE would compare as a
            // negative number.
            EXPECT_EQ(static_cast<unsigned char>(bytes[1 + length]), 0xEEu) << "written past the text";
        }
    }
}

TEST(FixedAnswers, GetTypOpRInCompoCalCompo) {
    const auto& api = plugin().api();
    EXPECT_EQ(api.GetTypOp(), 2);
    // The arguments have no influence: the lock test below passes zeros and counts on the same 15.
    EXPECT_EQ(api.RInCompo(~0u, 1, 2, 3), 15);
    EXPECT_EQ(api.CalCompo(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                           26, 27, 28, 29),
              1);
}

TEST(Lock, ExportsWithoutTheLockReturnWhileAnotherThreadHoldsIt) {
    // Another thread holds the lock (an attach blocked in its report) while this thread
    // calls the lock-free exports.
    const auto& api = plugin().api();
    LockHolder holder;
    GuardedBlock handle(sizeof(std::uintptr_t));
    // The exports run on a thread of their own, so one that waits for the lock shows as a missed
    // deadline instead of blocking the test.
    BedThread other("caller");
    int answers = 0;
    other.hand([&] {
        GuardedBlock record(6680);
        write<std::uint16_t>(record.data(), record::kKind, 0);
        api.PointCompo(record.address());
        api.ImagCompo(0, handle.address(), 0);
        // One sum covers three results: 2 from GetTypOp, 15 from RInCompo and the width of 16 that
        // PointCompo wrote into the record of kind 0.
        answers = api.GetTypOp() + api.RInCompo(0, 0, 0, 0) + read<std::int16_t>(record.data(), record::kWidth);
    });
    // Has to come before answers is read, because the other thread writes it until the job has
    // returned.
    ASSERT_TRUE(other.returned(kGetInTime)) << "a lock-free export waited";
    EXPECT_EQ(answers, 2 + 15 + 16);
    // A locking export waits meanwhile.
    const TextBuffer buffer(300);
    other.hand([&] { api.GetCompo(buffer.address(), 300, 9, 0); });
    other.takesUp();
    // Here a pass means that no return came, so the limit is short, unlike kGetInTime, which
    // bounds a wait that should succeed.
    EXPECT_FALSE(other.returned(std::chrono::milliseconds(200)));
    holder.release();
    ASSERT_TRUE(other.returned(kGetInTime)) << "GetCompo did not get the lock";
    EXPECT_EQ(buffer.text().substr(0, 13), u"PCommutators;");
    // The icon was really handed out; it goes back to the plug-in now that the lock is free.
    EXPECT_NE(read<std::uintptr_t>(handle.data(), 0), 0u);
    api.SupImage(handle.address());
    EXPECT_EQ(read<std::uintptr_t>(handle.data(), 0), 0u);
}

// Checks the probe that other tests rely on: NotGot while the lock is held, Got once it is
// released, even though the question was put before the release.
TEST(Lock, TheProbeTellsAHeldLockFromAFreeOneAndNamesItsOwnFault) {
    LockProber prober(plugin().api());
    {
        // The inner scope ends the holder's life before the last probe asks for the lock.
        LockHolder holder;
        prober.ask();
        EXPECT_EQ(prober.answer(std::chrono::milliseconds(200)), LockAnswer::NotGot);
        EXPECT_FALSE(prober.answered());
        prober.ask();  // the thread stays in the SupImage that waits
        holder.release();
        EXPECT_EQ(prober.answer(kGetInTime), LockAnswer::Got);
    }
    EXPECT_TRUE(prober.through(kGetInTime));
    EXPECT_NE(describe(LockAnswer::NotGot, "x", kGetInTime).find("did not get it within 10 s"), std::string::npos);
    // NotAsked must not read like a held lock: the probe never got as far as trying, so its
    // message says nothing about the plug-in.
    EXPECT_NE(describe(LockAnswer::NotAsked, "x", kGetInTime).find("fault of the machine"), std::string::npos);
}
