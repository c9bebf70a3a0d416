// Placing and renaming components: the symbol size and connection points of every kind,
// the name and flag bit, and what an index outside the host's array does.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hostsim/bed_thread.h"
#include "hostsim/expected_geometry.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/lock_holder.h"

using namespace hostsim;

namespace {

// The rows of the kind's symbol as its reviewable pixel map draws it, one character a
// pixel ('0' black, the colour of the terminal stubs).
std::vector<std::string> symbolPixels(std::uint16_t kind) {
    // The files are numbered from 2, so kind 0 reads IMAGC2.txt. A file that cannot be opened
    // yields no rows, which the caller's check of the row count against the symbol height then
    // catches.
    std::ifstream file(KOVASK_SOURCE_DIR "/res/bitmaps/IMAGC" + std::to_string(kind + 2) + ".txt");
    std::vector<std::string> rows;
    std::string line;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with '#' are no pixel rows; counting them would shift
        // every y coordinate after them.
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    }
    return rows;
}

using Bytes = std::vector<std::byte>;

// A copy, so the result keeps the state of this moment while later calls change the record.
Bytes bytesOf(const std::byte* record) { return {record, record + record::kSize}; }

// Gives every byte of the record a value of its own, so that a write to the wrong place
// shows, then sets Kind and Flags.
void fillRecord(std::byte* record, unsigned seed, std::uint16_t kind, std::uint16_t flags) {
    // Neighbouring bytes differ by 7 and records of different seeds start 61 apart: seed 0 gives
    // 1, 8, 15 and seed 1 gives 62, 69, 76. The values wrap at 256, and since 7 is odd none
    // repeats within 256 bytes. A copy shifted by a few bytes or taken from the neighbouring
    // record therefore shows.
    for (std::size_t i = 0; i < record::kSize; ++i) record[i] = static_cast<std::byte>((seed * 61 + i * 7 + 1) & 0xFF);
    write<std::uint16_t>(record, record::kKind, kind);
    write<std::uint16_t>(record, record::kFlags, flags);
}

// `before` with the size and points of `layout`, nothing else.
Bytes withGeometry(Bytes before, const Layout& layout) {
    // The parameter is taken by value, so writing into it leaves the caller's snapshot as it was.
    writeLayout(before.data(), layout);
    return before;
}

// `before` with the name "Int" and seven NUL units, and Flags as given.
Bytes withName(Bytes before, std::uint16_t flags) {
    // The seven elements without an initialiser are zero. All ten units are written, so leftovers
    // of a longer earlier name count as a difference.
    const char16_t name[10] = {u'I', u'n', u't'};
    for (std::size_t i = 0; i < 10; ++i) write<char16_t>(before.data(), record::kName + 2 * i, name[i]);
    write<std::uint16_t>(before.data(), record::kFlags, flags);
    return before;
}

// "" when equal, else the first differing byte.
std::string firstDifference(const Bytes& actual, const Bytes& expected) {
    // Checked first, because the loop indexes both vectors by the length of `actual`.
    if (actual.size() != expected.size()) return "sizes differ";
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            return "byte " + std::to_string(i) + " is " + std::to_string(static_cast<int>(actual[i])) + ", expected " +
                   std::to_string(static_cast<int>(expected[i]));
        }
    }
    return "";
}

// The bytes of a whole host array (count words first) with record `index` replaced.
Bytes arrayWith(Bytes whole, std::size_t index, const Bytes& recordBytes) {
    // Skips the 8 bytes of count words: record 2 starts at 8 + 2 * kSize. The bytes around it stay
    // as in `whole`, so comparing against the result also proves that the neighbours and the
    // counts were not touched.
    std::copy(recordBytes.begin(), recordBytes.end(), whole.begin() + 8 + index * record::kSize);
    return whole;
}

// The labels expected for languages 10 (Spanish) and 13 (Hebrew). The tests read the current label
// to find out which language the library holds after a call.
const std::u16string kSpanishLabel = u"Posici\u00f3n";
const std::u16string kHebrewLabel = u"\u05de\u05d9\u05e7\u05d5\u05dd";

}  // namespace

// Checks the geometry twice: against the expected layout byte for byte, which also shows that name
// and flags stay, and against the drawn symbol, so that a layout table that disagrees with the
// bitmap fails as well.
TEST(Geometry, EveryKindGetsItsSymbolSizeAndPointsAndNothingElse) {
    for (const Layout& layout : expectedLayouts()) {
        SCOPED_TRACE("kind " + std::to_string(layout.kind));
        GuardedBlock record(record::kSize);
        fillRecord(record.data(), layout.kind, layout.kind, 0x1234);
        const Bytes before = bytesOf(record.data());
        plugin().api().PointCompo(record.address());
        EXPECT_EQ(firstDifference(bytesOf(record.data()), withGeometry(before, layout)), "");

        // Every point lies on the border of the symbol, where its bitmap draws a terminal.
        const auto width = read<std::int16_t>(record.data(), record::kWidth);
        const auto height = read<std::int16_t>(record.data(), record::kHeight);
        const auto pixels = symbolPixels(layout.kind);
        // These must be fatal: the rows are indexed by the record's own coordinates below, and a
        // short or missing map would be read out of range.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(height));
        ASSERT_EQ(pixels[0].size(), static_cast<std::size_t>(width));
        const auto count = read<std::int16_t>(record.data(), record::kPointCount);
        // The record has room for 16 points; a larger count would make the loop read past them.
        ASSERT_LE(count, 16);
        for (std::int16_t i = 0; i < count; ++i) {
            const std::size_t entry = record::kPoints + static_cast<std::size_t>(i) * record::kPointSize;
            const auto x = read<std::int16_t>(record.data(), entry);
            const auto y = read<std::int16_t>(record.data(), entry + 2);
            const bool inside = x >= 0 && x < width && y >= 0 && y < height;
            EXPECT_TRUE(inside) << "point " << i;
            // A point outside the symbol has already failed the test and must not be used as an
            // index into the rows.
            if (!inside) continue;
            EXPECT_TRUE(x == 0 || x == width - 1 || y == 0 || y == height - 1) << "point " << i;
            EXPECT_EQ(pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], '0') << "point " << i;
        }
    }
}

TEST(Geometry, AKindAboveSevenLeavesTheRecordByteForByte) {
    // Starts at the first number past the known kinds and goes on to the extremes: 0x8000 and
    // 0xFFFF are negative when read as signed 16-bit values, so a signed upper bound check alone
    // would let them through.
    for (const std::uint32_t number : {kindCount(), kindCount() + 1, 0x00FFu, 0x8000u, 0xFFFFu}) {
        const auto kind = static_cast<std::uint16_t>(number);
        GuardedBlock record(record::kSize);
        fillRecord(record.data(), kind, kind, 0);
        const Bytes before = bytesOf(record.data());
        plugin().api().PointCompo(record.address());
        EXPECT_EQ(firstDifference(bytesOf(record.data()), before), "") << "kind " << kind;
    }
}

TEST(Components, MakeCompoPlacesTheIndexedRecordAndNoOther) {
    const auto& api = plugin().api();
    // One past the first unknown kind, so no layout exists for it. Its sizes are placeholders that
    // never reach the expected bytes, since withGeometry is skipped for it.
    const Layout noGeometry{static_cast<std::uint16_t>(kindCount() + 1), 0, 0, {}};
    const auto layouts = expectedLayouts();
    struct Case {
        const Layout& layout;
        std::uint16_t flagsBefore;
        std::uint16_t flagsAfter;
    };
    // Placing sets bit 0x80 and keeps the other bits: 0x1234 becomes 0x12B4 and 0xFF7F becomes
    // 0xFFFF. With 0x0080 the bit is set already and must stay set, which a toggle would get
    // wrong.
    const Case cases[] = {
        {.layout = layouts[3], .flagsBefore = 0x1234, .flagsAfter = 0x12B4},
        {.layout = layouts[5], .flagsBefore = 0xFF7F, .flagsAfter = 0xFFFF},
        {.layout = layouts[0], .flagsBefore = 0x0080, .flagsAfter = 0x0080},
        {.layout = noGeometry,
         .flagsBefore = 0x0001,
         .flagsAfter = 0x0081},  // a kind without geometry still gets name and flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.layout.kind));
        const HostArray components(record::kSize, 3);
        const HostArray decoy(record::kSize, 3);  // in an ignored slot: must not be written
        // The index is the seed, so the three records differ and a write to the wrong one cannot
        // pass for the right one.
        for (std::size_t i = 0; i < 3; ++i) fillRecord(components.entry(i), i, c.layout.kind, c.flagsBefore);
        // A longer name than the plug-in writes, without a NUL.
        for (std::size_t i = 0; i < 10; ++i)
            write<char16_t>(components.entry(2), record::kName + 2 * i, u"LongerName"[i]);
        // Taken after the long name is in place, since the expected bytes are built from this
        // state.
        const Bytes before = components.snapshot();
        const Bytes decoyBefore = decoy.snapshot();

        // Garbage above the 16-bit index 2 and language 10.
        EXPECT_EQ(api.MakeCompo(0xDEAD, 0x00010002, components.reference(), decoy.reference(), 7, 7, 0x7777000A), 1);

        // The expected record is built from the bytes before the call: geometry if the kind has
        // one, then name and flags. Whatever neither step touches must be unchanged.
        Bytes placed = bytesOf(before.data() + 8 + 2 * record::kSize);
        if (c.layout.kind < kindCount()) placed = withGeometry(placed, c.layout);
        EXPECT_EQ(firstDifference(components.snapshot(), arrayWith(before, 2, withName(placed, c.flagsAfter))), "");
        EXPECT_EQ(firstDifference(decoy.snapshot(), decoyBefore), "");
        // The label is Spanish only if the call took language 10 from the low 16 bits of its last
        // argument, 0x7777000A.
        EXPECT_EQ(positionControlLabel(), kSpanishLabel);
    }
}

TEST(Components, ChangeCompoAndNumChgCompoRenameAndLeaveTheGeometryAlone) {
    const auto& api = plugin().api();
    struct Case {
        const char* what;
        std::function<std::uint8_t(Slot components, Slot decoy)> call;
        std::u16string labelAfter;
    };
    const std::vector<Case> cases = {
        // The third slot is an ignored 16-bit value; the array is the fourth.
        {.what = "ChangeCompo",
         .call = [&](Slot components,
                     Slot decoy) { return api.ChangeCompo(1, 0x00010001, decoy, components, 1, 1, 0x0003000D); },
         .labelAfter = kHebrewLabel},
        // A language in the slots after the sixth changes nothing: the one held is used.
        {.what = "NumChgCompo",
         .call = [&](Slot components,
                     Slot decoy) { return api.NumChgCompo(1, 0x00010001, decoy, components, 1, 1, 12, 12, 12); },
         .labelAfter = kSpanishLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the held language at Spanish before each case. ChangeCompo must then move it to
        // Hebrew, the 13 in the low half of 0x0003000D, while NumChgCompo must leave it although
        // 12 is passed three times.
        api.PElectro(0, 0, 10, 0, 0);
        const HostArray components(record::kSize, 2);
        const HostArray decoy(record::kSize, 2);
        for (std::size_t i = 0; i < 2; ++i) fillRecord(components.entry(i), i + 5, 5, 0x0100);
        // The host has cleared the geometry of record 1.
        std::memset(components.entry(1) + record::kWidth, 0, 4);
        // Clears the point count and all 16 points. A rename that worked the geometry out again
        // would fill these zeros for kind 5 and fail the comparison.
        std::memset(components.entry(1) + record::kPointCount, 0, 2 + 16 * record::kPointSize);
        const Bytes before = components.snapshot();
        const Bytes decoyBefore = decoy.snapshot();

        // Renaming returns 0, where MakeCompo returns 1.
        EXPECT_EQ(c.call(components.reference(), decoy.reference()), 0);

        // Only record 1 is expected to change: its name, and its flags from 0x0100 to 0x0180. The
        // cleared geometry is part of the bytes taken before the call.
        const Bytes renamed = withName(bytesOf(before.data() + 8 + record::kSize), 0x0180);
        EXPECT_EQ(firstDifference(components.snapshot(), arrayWith(before, 1, renamed)), "");
        EXPECT_EQ(firstDifference(decoy.snapshot(), decoyBefore), "");
        EXPECT_EQ(positionControlLabel(), c.labelAfter);
    }
}

TEST(Components, AnIndexOutsideTheArrayRaisesTheRangeErrorAndWritesNothing) {
    const auto& api = plugin().api();
    const HostArray two(record::kSize, 2);
    // An array that exists with no entries and a null array are separate cases: index 0 must be
    // refused in both, and the null one has no memory to read a count from.
    const HostArray none(record::kSize, 0);
    const HostArray null = HostArray::empty(record::kSize);
    for (std::size_t i = 0; i < 2; ++i) fillRecord(two.entry(i), i, 3, 0);
    struct Case {
        const char* what;
        const HostArray& array;
        Slot index;
    };
    const Case cases[] = {
        {.what = "index equal to the count", .array = two, .index = 2},
        {.what = "garbage above an index equal to the count", .array = two, .index = 0x00010002},
        {.what = "largest index", .array = two, .index = 0xFFFF},
        {.what = "array of no entries", .array = none, .index = 0},
        {.what = "null array", .array = null, .index = 0},
    };
    struct Export {
        const char* name;
        std::function<void(Slot components, Slot index)> call;
        std::u16string labelAfter;  // the language is stored before the index is checked
    };
    const std::vector<Export> exports = {
        {"MakeCompo", [&](Slot components, Slot index) { api.MakeCompo(0, index, components, 0, 0, 0, 13); },
         kHebrewLabel},
        {"ChangeCompo", [&](Slot components, Slot index) { api.ChangeCompo(0, index, 0, components, 0, 0, 13); },
         kHebrewLabel},
        {"NumChgCompo",
         [&](Slot components, Slot index) { api.NumChgCompo(0, index, 0, components, 0, 0, 13, 13, 13); },
         kSpanishLabel},
    };
    for (const Export& e : exports) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(e.name) + ", " + c.what);
            // Back to Spanish each time, since MakeCompo and ChangeCompo leave Hebrew behind even
            // though they raise; without this the label check would pass on the previous case's
            // language.
            api.PElectro(0, 0, 10, 0, 0);
            const Bytes before = c.array.snapshot();
            EXPECT_EQ(catchRaised([&] { e.call(c.array.reference(), c.index); }), kRangeError);
            EXPECT_EQ(firstDifference(c.array.snapshot(), before), "");
            EXPECT_EQ(positionControlLabel(), e.labelAfter);
            // The error leaves the export after the language was stored, so the lock has to be
            // given back on this way out too.
            EXPECT_TRUE(lockIsFree());
        }
    }
}

TEST(Components, PlacingRenamingAndTheSchemaWaitForTheLock) {
    const auto& api = plugin().api();
    const HostArray components(record::kSize, 1);
    const TextBuffer schema(100);
    // -1 is returned by none of the calls, so an entry still holding it belongs to a call that did
    // not finish. The vector has its full size from the start, so the threads write to separate
    // elements that do not move.
    std::vector<int> results(4, -1);
    // Declared outside the block, so the threads are still there to be waited for once the holder
    // is gone.
    std::vector<std::unique_ptr<BedThread>> calls;
    {
        LockHolder holder;
        const auto start = [&](std::function<int()> call) {
            calls.push_back(std::make_unique<BedThread>("caller"));
            // `n` is fixed when the lambda is made; reading calls.size() in the thread would race
            // with the next push_back and could give another call's place.
            calls.back()->hand([&results, n = calls.size() - 1, call] { results[n] = call(); });
            calls.back()->takesUp();
        };
        start([&] { return int{api.MakeCompo(0, 0, components.reference(), 0, 0, 0, 9)}; });
        start([&] { return int{api.ChangeCompo(0, 0, 0, components.reference(), 0, 0, 9)}; });
        start([&] { return int{api.NumChgCompo(0, 0, 0, components.reference(), 0, 0, 0, 0, 0)}; });
        start([&] {
            api.GetValCompo(schema.address(), 100, 4, 9);
            return 2;
        });
        // Gives a call that ignores the lock time to come back, so that the check below can catch
        // it. The zero timeout there only polls.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (const auto& call : calls) EXPECT_FALSE(call->returned(std::chrono::milliseconds(0)));
        holder.release();
    }
    // All results are read after every thread has come back, so the reads below do not race with
    // the writes.
    for (const auto& call : calls) EXPECT_TRUE(call->returned(kGetInTime)) << "a call did not get the lock";
    // GetValCompo's result is not used; the 2 only marks that it came back.
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0, 2}));
    EXPECT_EQ(schema.text(), u"Position;it1;;Max. voltage;ft0;Volts;Max. current;ft0;A;");
    // The threads may get the lock in any order. Of the three calls on this record only MakeCompo
    // writes points, and the renames leave them alone, so the count is 6 either way.
    EXPECT_EQ(read<std::uint16_t>(components.entry(0), record::kPointCount), 6);  // kind 0, placed
}
