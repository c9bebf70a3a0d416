// The printed listing of the catalogue, one line per PrintCompo call: the page and item
// lines, the identity line, then the end flag.
#include "tests/listing_test.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "hostsim/bed_thread.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/lock_holder.h"

using namespace hostsim;
using listing_test::Extended;
using listing_test::Listing;

namespace {

const Extended kMinusOne = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF};
const Extended kZero = {};
// The page's line, a line a kind, then the identity line.
const std::uint32_t kIdentityLineNumber = hostsim::kindCount() + 1;

// The same five texts that Identity hands out, joined by single spaces in another order.
const std::u16string kIdentityLine = u"Kovask Qre V16.0 www.kovask.example Divers Interrupteurs";

}  // namespace

TEST(Listing, LinesThenIdentityInEnglishAndFrench) {
    struct Case {
        std::uint32_t languageSlot;
        std::uint32_t line;
        std::u16string text;
        Extended firstNumber;
    };
    const std::vector<Case> cases = {
        {.languageSlot = 9, .line = 0, .text = u"Components Kovask: Commutators:", .firstNumber = kMinusOne},
        {.languageSlot = 9, .line = 1, .text = u"2 NO/NC switch", .firstNumber = kZero},
        {.languageSlot = 9, .line = 2, .text = u"3 NO/NC switch", .firstNumber = kZero},
        {.languageSlot = 9, .line = 3, .text = u"4 NO/NC switch", .firstNumber = kZero},
        {.languageSlot = 9, .line = 4, .text = u"DIL switch", .firstNumber = kZero},
        {.languageSlot = 9, .line = 5, .text = u"1c 12p", .firstNumber = kZero},
        {.languageSlot = 9, .line = 6, .text = u"2c 6p", .firstNumber = kZero},
        {.languageSlot = 9, .line = 7, .text = u"3c 4p", .firstNumber = kZero},
        {.languageSlot = 9, .line = 8, .text = u"4c 3p", .firstNumber = kZero},
        {.languageSlot = 9, .line = kIdentityLineNumber, .text = kIdentityLine, .firstNumber = kZero},
        // The prefix and the identity line are the same in every language.
        {.languageSlot = 0xFFFF000C, .line = 0, .text = u"Components Kovask: Commutateurs:", .firstNumber = kMinusOne},
        {.languageSlot = 0xFFFF000C, .line = 1, .text = u"Inverseur 2 RT", .firstNumber = kZero},
        {.languageSlot = 0xFFFF000C, .line = 4, .text = u"Interrupteurs DIL", .firstNumber = kZero},
        {.languageSlot = 0xFFFF000C, .line = 8, .text = u"4c 3p", .firstNumber = kZero},
        {.languageSlot = 0xFFFF000C, .line = kIdentityLineNumber, .text = kIdentityLine, .firstNumber = kZero},
    };
    for (const Case& c : cases) {
        const Listing listing(200);
        EXPECT_EQ(listing.print(c.line, c.languageSlot), 0) << c.line;
        EXPECT_EQ(listing.buffer.text(), c.text) << c.line;
        EXPECT_EQ(Listing::number(listing.first), c.firstNumber) << c.line;
        EXPECT_EQ(Listing::number(listing.second), kMinusOne) << c.line;
        EXPECT_EQ(listing.flag(), 0) << c.line;
    }
}

TEST(Listing, PastTheIdentityLineOnlyTheEndFlag) {
    // The capacity is not looked at there, not even the one that would overflow.
    for (const std::uint32_t line : {kIdentityLineNumber + 1, kIdentityLineNumber + 2, 0x7FFFFFFFu}) {
        for (const std::uint32_t capacity : {200u, 0u, 0x80000000u}) {
            const Listing listing(200);
            const auto expected = listing.snapshot();
            EXPECT_EQ(listing.print(line, capacity, 9), 0) << line;
            EXPECT_EQ(listing.flag(), 1) << line;
            listing.endFlag.fill(std::byte{0xEE});
            EXPECT_EQ(listing.snapshot(), expected) << "line " << line << ", capacity " << capacity;
        }
    }
}

TEST(Listing, TheLineIsCutToTheCapacity) {
    struct Case {
        std::uint32_t line;
        std::size_t capacity;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {.line = 1, .capacity = 3, .text = u"2 "},
        {.line = 1, .capacity = 1, .text = u""},
        {.line = 0, .capacity = 19, .text = u"Components Kovask:"},
        {.line = kIdentityLineNumber, .capacity = 7, .text = u"Kovask"},
    };
    for (const Case& c : cases) {
        const Listing listing(c.capacity);
        EXPECT_EQ(listing.print(c.line), 0);
        EXPECT_EQ(listing.buffer.text(), c.text) << c.line << " in " << c.capacity;
        EXPECT_EQ(listing.buffer.unit(c.text.size()), u'\0');
        EXPECT_EQ(listing.flag(), 0);
    }
}

TEST(Listing, ErrorsWriteNothingButTheLanguage) {
    struct Case {
        const char* what;
        std::uint32_t line;
        std::uint32_t capacity;
        std::uint32_t code;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {.what = "line -1", .line = 0xFFFFFFFF, .capacity = 200, .code = kListIndexError},
        {.what = "line -2147483648", .line = 0x80000000, .capacity = 200, .code = kListIndexError},
        {.what = "line -1, capacity 0: the line is fetched first", .line = 0xFFFFFFFF, .capacity = 0,
         .code = kListIndexError},
        {.what = "line 0, capacity 0", .line = 0, .capacity = 0, .code = kRangeError},
        {.what = "line 4, capacity -1", .line = 4, .capacity = 0xFFFFFFFF, .code = kRangeError},
        {.what = "line 8, capacity 0", .line = 8, .capacity = 0, .code = kRangeError},
        {.what = "identity line, capacity 0", .line = kIdentityLineNumber, .capacity = 0, .code = kRangeError},
        {.what = "line 1, capacity -2147483648", .line = 1, .capacity = 0x80000000, .code = kOverflowError},
        {.what = "identity line, capacity -2147483648", .line = kIdentityLineNumber, .capacity = 0x80000000, .code = kOverflowError},
    };
    // clang-format on
    for (const Case& c : cases) {
        detachWindow();  // CurrentLanguage 9
        const Listing listing(200);
        const auto before = listing.snapshot();
        EXPECT_EQ(catchRaised([&] { listing.print(c.line, c.capacity, 10); }), c.code) << c.what;
        EXPECT_EQ(listing.snapshot(), before) << c.what;
        EXPECT_EQ(positionControlLabel(), u"Posici\u00f3n") << c.what;
        EXPECT_TRUE(lockIsFree()) << c.what;
    }
    detachWindow();
}

// The order inside PrintCompo is language, lock, catalogue, output. Another thread holds the lock,
// which makes the first step visible while the others are still to come.
TEST(Listing, StoresTheLanguageBeforeItWaitsForTheLock) {
    LockHolder holder;  // PElectro, waiting in a report
    const Listing listing(200);
    const auto before = listing.snapshot();
    BedThread printing("caller");
    // A value the call does not return on success, so the 0 checked at the end must come from the
    // call.
    int result = -1;
    printing.hand([&] { result = listing.print(0, 10); });
    printing.takesUp();
    // Waiting for the catalogue, the call stores its language and writes nothing yet.
    const auto deadline = std::chrono::steady_clock::now() + kGetInTime;
    // The store happens on the other thread at no fixed moment, hence the polling, with a deadline
    // so that a missing store fails the test instead of hanging it. Reading the label must not
    // need the lock, or this loop would wait for the holder as well.
    while (positionControlLabel() != u"Posici\u00f3n" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop also ends at the deadline, so the label is checked once more.
    EXPECT_EQ(positionControlLabel(), u"Posici\u00f3n");
    EXPECT_FALSE(printing.returned(std::chrono::milliseconds(300)));
    EXPECT_EQ(listing.snapshot(), before);

    holder.release();
    // Result and buffer belong to the printing thread until it has returned, so the test stops
    // here if it has not.
    ASSERT_TRUE(printing.returned(kGetInTime)) << "PrintCompo did not get the lock";
    EXPECT_EQ(result, 0);
    // Language 10 gives "Switches:" where 9 gives "Commutators:", so the catalogue was written in
    // the language stored before the wait.
    EXPECT_EQ(listing.buffer.text(), u"Components Kovask: Switches:");
    EXPECT_EQ(Listing::number(listing.first), kMinusOne);
    EXPECT_TRUE(lockIsFree());
}
