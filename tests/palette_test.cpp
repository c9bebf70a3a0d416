// The palette as the host builds it: the catalogue text, the palette icons, the symbol of
// a placed component with its connection points, and giving the bitmaps back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "hostsim/bed_thread.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/lock_holder.h"

using namespace hostsim;

namespace {

// One `P` entry for the page, then an `I` entry for each of the eight kinds, every entry closed by
// `;`. The text is 102 units long, so a capacity of 400 never cuts it, and the capacity cases
// derive their limits from its size.
const std::u16string kEnglishCatalogue =
    u"PCommutators;I2 NO/NC switch;I3 NO/NC switch;I4 NO/NC switch;IDIL switch;I1c 12p;I2c 6p;I3c 4p;I4c 3p;";

// Sets CurrentLanguage through an export that stores it and nothing else of interest.
void storeLanguage(std::uint16_t language) {
    // Two units leave room for one character and the NUL. The text is thrown away, but the
    // capacity must be at least 1, or the call would raise.
    const TextBuffer scratch(2);
    plugin().api().GetCompo(scratch.address(), 2, language, 0);
}

// The host's variable that receives a bitmap handle, filled with a marker first.
class HandleVariable {
public:
    // Neither 0 nor a handle the tests expect, so a variable the export never wrote can be told
    // from one where it stored 0.
    static constexpr std::uintptr_t kMarker = 0x5A5A5A5A;
    HandleVariable() { set(kMarker); }
    [[nodiscard]] Slot address() const { return block_.address(); }
    [[nodiscard]] std::uintptr_t value() const { return read<std::uintptr_t>(block_.data(), 0); }
    // Const although it writes: the bytes belong to the block, not to this object, so tests can
    // hold a const variable and still put a stale handle in it.
    void set(std::uintptr_t value) const { write<std::uintptr_t>(block_.data(), 0, value); }

private:
    // Initialised before the constructor body runs, which is what lets that body write the marker
    // into it.
    GuardedBlock block_{sizeof(std::uintptr_t)};
};

// Gives a handle back through SupImage; the variable must come back 0.
void giveBack(const HandleVariable& variable) {
    plugin().api().SupImage(variable.address());
    EXPECT_EQ(variable.value(), 0u);
}

// Entry 0, the page, is IMAG1, and entry 8, the last kind's, is IMAG9.
std::string iconName(int entry) { return "IMAG" + std::to_string(entry + 1); }
// Symbols are numbered from the kind itself, without a page: kind 0 is IMAGC2 and kind 7 is
// IMAGC9.
std::string symbolName(int kind) { return "IMAGC" + std::to_string(kind + 2); }

// The bitmap behind `variable` must be the pixel map `name` of the sources.
void expectDrawing(const HandleVariable& variable, const std::string& name) {
    // Both reads are optional and are asserted before they are dereferenced. A failed ASSERT
    // leaves only this helper, so the calling test goes on and still gives the handle back.
    const auto shown = readBitmap(variable.value());
    const auto source = readPixelMap(KOVASK_SOURCE_DIR "/res/bitmaps", name);
    ASSERT_TRUE(source.has_value()) << name;
    ASSERT_TRUE(shown.has_value()) << name << ": not a live bitmap";
    EXPECT_EQ(shown->width, source->width) << name;
    EXPECT_EQ(shown->height, source->height) << name;
    EXPECT_TRUE(*shown == source->coloured()) << name << ": the pixels are not those of the pixel map";
}

}  // namespace

TEST(Catalogue, TextsByCapacityAndLanguage) {
    const auto& api = plugin().api();
    struct Case {
        std::uint32_t languageSlot;
        // The capacity counts the NUL: 14 holds the 13 units of `PCommutators;`, 15 adds the `I`
        // of the next entry, and 1 leaves room for the NUL alone.
        std::int32_t capacity;
        std::u16string expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {.languageSlot = 9, .capacity = 400, .expected = kEnglishCatalogue},
        {.languageSlot = 9, .capacity = static_cast<std::int32_t>(kEnglishCatalogue.size() + 1),
         .expected = kEnglishCatalogue},  // exactly enough
        {.languageSlot = 9, .capacity = static_cast<std::int32_t>(kEnglishCatalogue.size()),
         .expected = kEnglishCatalogue.substr(0, kEnglishCatalogue.size() - 1)},
        {.languageSlot = 9, .capacity = 14, .expected = u"PCommutators;"},
        {.languageSlot = 9, .capacity = 15, .expected = u"PCommutators;I"},
        {.languageSlot = 9, .capacity = 1, .expected = u""},
        {.languageSlot = 1036, .capacity = 400, .expected = kEnglishCatalogue},
        // only the low 16 bits are the language
        {.languageSlot = 0xABCD0009, .capacity = 400, .expected = kEnglishCatalogue},
        {.languageSlot = 12, .capacity = 400,
         .expected = u"PCommutateurs;IInverseur 2 RT;IInverseur 3 RT;IInverseur 4 RT;IInterrupteurs DIL;"
                     u"I1c 12p;I2c 6p;I3c 4p;I4c 3p;"},
        {.languageSlot = 22, .capacity = 400,
         .expected = u"PSwitches;IInverter 2 RT;IInverter 3 RT;IInverter 4 RT;IDIP Switches;"
                     u"I12p 1c;I6p 2C;I4p 3C;I3p 4C;"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The buffer is exactly as long as the capacity passed on, with no slack, so a unit
        // written beyond it hits the guard page instead of passing unnoticed.
        const TextBuffer buffer(static_cast<std::size_t>(c.capacity));  // a guard page right after
        api.GetCompo(buffer.address(), static_cast<Slot>(c.capacity), c.languageSlot, 0x77);
        EXPECT_EQ(buffer.text(), c.expected) << c.languageSlot << " capacity " << c.capacity;
        // The NUL must sit right behind the expected text; with capacity 14 that is index 13, the
        // buffer's last unit.
        EXPECT_EQ(buffer.unit(c.expected.size()), u'\0');
    }
}

TEST(Catalogue, AnUnknownLanguageLeavesEnglishBehind) {
    // Spanish is stored first because the label would otherwise read English already, and the last
    // check could not tell a fallback to English from a language left unchanged.
    storeLanguage(10);
    ASSERT_EQ(positionControlLabel(), u"Posici\u00f3n");
    const TextBuffer buffer(400);
    plugin().api().GetCompo(buffer.address(), 400, 1036, 0);
    EXPECT_EQ(buffer.text(), kEnglishCatalogue);
    EXPECT_EQ(positionControlLabel(), u"Position");
}

TEST(Catalogue, CapacityBelowOneRaisesAfterTheLanguageIsStored) {
    const auto& api = plugin().api();
    struct Case {
        std::uint32_t capacity;
        std::uint32_t code;
    };
    // The codes follow from capacity - 1 in signed 32 bits: 0x80000001 is -2147483647, and one
    // less still fits, so it is a range error; only 0x80000000 has no room below it.
    const std::vector<Case> cases = {
        {.capacity = 0, .code = kRangeError},
        {.capacity = 0xFFFFFFFF, .code = kRangeError},  // -1
        {.capacity = 0x80000001, .code = kRangeError},
        {.capacity = 0x80000000, .code = kOverflowError},  // -2147483648: capacity - 1 overflows
    };
    for (const Case& c : cases) {
        // Each case starts from English, so the Spanish label found afterwards can only come from
        // the raising call, which passes language 10.
        storeLanguage(9);
        const TextBuffer buffer(8, u"host");
        const auto before = buffer.snapshot();
        EXPECT_EQ(catchRaised([&] { api.GetCompo(buffer.address(), c.capacity, 10, 0); }), c.code) << c.capacity;
        EXPECT_EQ(buffer.snapshot(), before) << c.capacity;
        EXPECT_EQ(positionControlLabel(), u"Posici\u00f3n") << c.capacity;
        EXPECT_TRUE(lockIsFree()) << c.capacity;
    }
    // The stored language lives in the plug-in and outlasts the test; the last case left it
    // Spanish.
    storeLanguage(9);
}

TEST(PaletteIcons, EachEntryGivesItsIcon) {
    // The page, then a kind an entry.
    for (int entry = 0; entry <= static_cast<int>(kindCount()); ++entry) {
        // A new variable for each entry brings the marker back, so a handle left from the previous
        // entry cannot pass for this one's.
        const HandleVariable variable;
        plugin().api().ImagCompo(static_cast<Slot>(entry), variable.address(), 0xDEAD);
        ASSERT_NE(variable.value(), 0u) << entry;
        // Being nonzero is not enough, since the untouched marker is nonzero too.
        ASSERT_NE(variable.value(), HandleVariable::kMarker) << entry;
        expectDrawing(variable, iconName(entry));
        giveBack(variable);
    }
}

TEST(PaletteIcons, EntriesWithoutAnIconGiveZero) {
    // The entry past the last kind's and -1 name "IMAG" + that entry + 1 and "IMAG0"; -2 forms
    // "IMAG-1"; none of them exists.
    for (const std::uint32_t entry : {kindCount() + 1, 0xFFFFFFFFu, 0xFFFFFFFEu, 16u, 0x7FFFFFFEu, 0x80000000u}) {
        // 0x7FFFFFFE is the largest index whose + 1 still fits in a signed 32-bit number, so it
        // gives 0 like any missing icon instead of raising.
        const HandleVariable variable;
        plugin().api().ImagCompo(entry, variable.address(), 0);
        EXPECT_EQ(variable.value(), 0u) << entry;
    }
}

TEST(PaletteIcons, TheLastIndexOverflowsAndStoresNothing) {
    const HandleVariable variable;
    EXPECT_EQ(catchRaised([&] { plugin().api().ImagCompo(0x7FFFFFFF, variable.address(), 0); }), kOverflowError);
    // A missing icon stores 0, but here the error comes before the store, so the marker survives.
    EXPECT_EQ(variable.value(), HandleVariable::kMarker);
}

TEST(Symbols, EachKindGivesItsSymbolAndLeavesTheRecordWithoutPoints) {
    for (const ExpectedKind& k : expectedKinds()) {
        const int kind = k.kind;
        GuardedBlock component(record::kSize);
        // A known filler in every byte makes a stray write show up in the snapshot comparison. The
        // kind goes in after it, because the fill would overwrite it.
        component.fill(std::byte{0x3C});
        write<std::uint16_t>(component.data(), record::kKind, static_cast<std::uint16_t>(kind));
        const auto before = component.snapshot();
        const HandleVariable variable;
        // Only the low byte of the last slot is the Boolean: 0x100 asks for no points.
        plugin().api().DonneCompo(variable.address(), component.address(), 0x100);
        expectDrawing(variable, symbolName(kind));
        EXPECT_EQ(component.snapshot(), before) << kind;
        giveBack(variable);
    }
}

TEST(Symbols, WithPointsTheRecordGetsTheGeometryOfTheSymbol) {
    for (const ExpectedKind& k : expectedKinds()) {
        const int kind = k.kind;
        GuardedBlock component(record::kSize);
        component.fill(std::byte{0x3C});
        write<std::uint16_t>(component.data(), record::kKind, static_cast<std::uint16_t>(kind));
        // What PointCompo writes on a copy of the same record is what DonneCompo must write.
        GuardedBlock expected(record::kSize);
        // Copied once filler and kind are in place, so bytes that PointCompo leaves alone are
        // equal in both records and the whole records can be compared.
        std::memcpy(expected.data(), component.data(), record::kSize);
        plugin().api().PointCompo(expected.address());
        const HandleVariable variable;
        // The low byte is 1, so points are asked for; the bits above it are garbage that must not
        // matter.
        plugin().api().DonneCompo(variable.address(), component.address(), 0xFFFFFF01);
        EXPECT_EQ(component.snapshot(), expected.snapshot()) << kind;
        const auto shown = readBitmap(variable.value());
        ASSERT_TRUE(shown.has_value()) << kind;
        // Ties the record to the bitmap: the size written beside the points must be that of the
        // drawing returned.
        EXPECT_EQ(shown->width, read<std::int16_t>(component.data(), record::kWidth)) << kind;
        EXPECT_EQ(shown->height, read<std::int16_t>(component.data(), record::kHeight)) << kind;
        giveBack(variable);
    }
}

TEST(Symbols, AKindThatDoesNotExistGivesZeroAndLeavesTheRecord) {
    // The first number past the valid kinds, the one after it, and the largest the 16-bit field
    // can hold.
    for (const std::uint32_t kind : {kindCount(), kindCount() + 1, 0xFFFFu}) {
        for (const Slot withPoints : {0u, 1u}) {
            GuardedBlock component(record::kSize);
            component.fill(std::byte{0x3C});
            write<std::uint16_t>(component.data(), record::kKind, static_cast<std::uint16_t>(kind));
            const auto before = component.snapshot();
            const HandleVariable variable;
            plugin().api().DonneCompo(variable.address(), component.address(), withPoints);
            EXPECT_EQ(variable.value(), 0u) << kind;
            EXPECT_EQ(component.snapshot(), before) << kind;
        }
    }
    EXPECT_TRUE(lockIsFree());
}

TEST(Symbols, GivingBackSetsTheVariableToZeroWhateverItHeld) {
    const auto& api = plugin().api();
    const HandleVariable variable;
    api.ImagCompo(0, variable.address(), 0);
    // Kept apart because SupImage zeroes the variable, and the old value is needed to see that the
    // bitmap is gone and to hand it in a second time.
    const std::uintptr_t handle = variable.value();
    ASSERT_TRUE(readBitmap(handle).has_value());
    api.SupImage(variable.address());
    EXPECT_EQ(variable.value(), 0u);
    EXPECT_FALSE(readBitmap(handle).has_value()) << "the bitmap was not deleted";
    // The same handle again, once it is gone, and the handle 0: no error, the variable is 0.
    for (const std::uintptr_t stale : {handle, std::uintptr_t{0}}) {
        variable.set(stale);
        EXPECT_EQ(catchRaised([&] { api.SupImage(variable.address()); }), std::nullopt);
        EXPECT_EQ(variable.value(), 0u);
    }
    EXPECT_TRUE(lockIsFree());
}

TEST(Symbols, SymbolAndGivingBackWaitForTheLock) {
    const auto& api = plugin().api();
    GuardedBlock component(record::kSize);
    write<std::uint16_t>(component.data(), record::kKind, 3);
    const auto before = component.snapshot();
    const HandleVariable symbol;
    const HandleVariable givenBack;
    // Fetched before the lock is held, so that SupImage has a live bitmap to delete while it
    // waits.
    api.ImagCompo(0, givenBack.address(), 0);
    const std::uintptr_t icon = givenBack.value();
    BedThread placing("caller");
    BedThread freeing("caller");
    LockHolder holder;
    // Both calls work on this test's locals by reference from other threads, so their results may
    // be relied on only once the calls have returned.
    placing.hand([&] { api.DonneCompo(symbol.address(), component.address(), 1); });
    freeing.hand([&] { api.SupImage(givenBack.address()); });
    placing.takesUp();
    freeing.takesUp();
    // The 300 ms cover both calls, which wait side by side, so the second check needs no wait of
    // its own.
    EXPECT_FALSE(placing.returned(std::chrono::milliseconds(300)));
    EXPECT_FALSE(freeing.returned(std::chrono::milliseconds(0)));
    // While the lock is held elsewhere nothing may have been written: no symbol handle, no points
    // in the record, and the icon's handle still in its variable.
    EXPECT_EQ(symbol.value(), HandleVariable::kMarker);
    EXPECT_EQ(component.snapshot(), before);
    EXPECT_EQ(givenBack.value(), icon);
    holder.release();
    ASSERT_TRUE(placing.returned(kGetInTime)) << "DonneCompo did not get the lock";
    ASSERT_TRUE(freeing.returned(kGetInTime)) << "SupImage did not get the lock";
    EXPECT_EQ(givenBack.value(), 0u);
    EXPECT_FALSE(readBitmap(icon).has_value());
    // The record began without this height, so finding it shows that the delayed call also wrote
    // the geometry; kind 3 has the symbol IMAGC5.
    EXPECT_EQ(read<std::int16_t>(component.data(), record::kHeight), 62);
    expectDrawing(symbol, "IMAGC5");
    giveBack(symbol);
}
