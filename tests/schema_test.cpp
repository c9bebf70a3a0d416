// The parameter schema that the host's property editor reads: its text in every language,
// cut under the host's capacity, and what a bad capacity or kind does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/languages.h"
#include "hostsim/source_texts.h"

using namespace hostsim;

namespace {

const std::u16string kChangeover = u"Position;ft0;;Until;ft5;s;Max. voltage;ft0;Volts;Max. current;ft0;A;";
const std::u16string kDil =
    u"Open 1;btfalse;;Open 2;btfalse;;Open 3;btfalse;;Open 4;btfalse;;Open 5;btfalse;;Open 6;btfalse;;"
    u"Open 7;btfalse;;Open 8;btfalse;;Max. voltage;ft0;Volts;Max. current;ft0;A;";
const std::u16string kRotary = u"Position;it1;;Max. voltage;ft0;Volts;Max. current;ft0;A;";
const std::u16string kHebrewLabel = u"\u05de\u05d9\u05e7\u05d5\u05dd";

// One parameter of a schema: the text numbers of its label and unit around its literal.
struct Entry {
    std::uint16_t label;
    std::u16string typeAndDefault;
    std::uint16_t unit;
};

std::vector<Entry> entriesOf(std::uint32_t kind) {
    const Entry maxVoltage{41, u"ft0;", 36};
    const Entry maxCurrent{80, u"ft0;", 49};
    const ExpectedKind& row = expectedKinds().at(kind);
    if (row.family == Family::Changeover) return {{79, u"ft0;", 21}, {43, u"ft5;", 44}, maxVoltage, maxCurrent};
    if (row.family == Family::Rotary) return {{79, u"it1;", 21}, maxVoltage, maxCurrent};
    std::vector<Entry> dil;
    for (std::uint16_t k = 0; k < row.contacts; ++k)
        dil.push_back({static_cast<std::uint16_t>(5 + k), u"btfalse;", 21});
    dil.push_back(maxVoltage);
    dil.push_back(maxCurrent);
    return dil;
}

// The schema written into a buffer of `capacity` units; nothing may follow its NUL.
std::u16string schema(Slot kind, Slot language, std::size_t capacity = 1000) {
    const TextBuffer buffer(capacity);
    plugin().api().GetValCompo(buffer.address(), capacity, kind, language);
    const std::u16string text = buffer.text();
    EXPECT_LT(text.size(), capacity);
    EXPECT_TRUE(std::all_of(buffer.units() + std::min(text.size() + 1, capacity), buffer.units() + capacity,
                            [](char16_t u) { return u == TextBuffer::kMarker; }))
        << "written past the NUL";
    return text;
}

}  // namespace

TEST(Schema, TheTextsTheHostReads) {
    struct Case {
        std::uint32_t kind;
        Slot language;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {.kind = 0, .language = 9, .expected = kChangeover},
        {.kind = 1, .language = 9, .expected = kChangeover},
        {.kind = 2, .language = 9, .expected = kChangeover},
        {.kind = 3, .language = 9, .expected = kDil},
        {.kind = 4, .language = 9, .expected = kRotary},
        {.kind = 5, .language = 9, .expected = kRotary},
        {.kind = 6, .language = 9, .expected = kRotary},
        {.kind = 7, .language = 9, .expected = kRotary},
        // The French unit of a parameter without a unit is a word, not the bare ";".
        {.kind = 2,
         .language = 12,
         .expected = u"Position;ft0;Sans dimension;jusqu'\u00e0;ft5;s;Tension Max.;ft0;Volts;Courant max.;ft0;A;"},
        // Codes outside the thirteen languages read English.
        {.kind = 5, .language = 0, .expected = kRotary},
        {.kind = 5, .language = 1033, .expected = kRotary},
        {.kind = 5, .language = 1036, .expected = kRotary},
        {.kind = 5, .language = 0xFFFF, .expected = kRotary},
        // Only the low 16 bits of the language slot count: 12 with garbage above.
        {.kind = 4,
         .language = 0x0009000C,
         .expected = u"Position;it1;Sans dimension;Tension Max.;ft0;Volts;Courant max.;ft0;A;"},
    };
    for (const Case& c : cases) EXPECT_EQ(schema(c.kind, c.language), c.expected) << c.kind << ", " << c.language;
}

TEST(Schema, EveryLanguageBuildsFromItsOwnTexts) {
    const auto texts = sourceTexts();
    for (const std::uint16_t language : kLanguages) {
        for (const ExpectedKind& row : expectedKinds()) {
            const std::uint32_t kind = row.kind;
            const auto entries = entriesOf(kind);
            std::u16string expected;
            for (const Entry& e : entries) {
                expected +=
                    texts.at(language * 1000u + e.label) + e.typeAndDefault + texts.at(language * 1000u + e.unit);
            }
            const std::u16string text = schema(kind, language);
            EXPECT_EQ(text, expected) << "language " << language << ", kind " << kind;
            // Three fields per parameter, whatever the language.
            EXPECT_EQ(std::count(text.begin(), text.end(), u';'), static_cast<std::ptrdiff_t>(3 * entries.size()))
                << "language " << language << ", kind " << kind;
        }
    }
}

TEST(Schema, ASmallBufferGetsTheTextCutAtCapacityMinusOne) {
    struct Case {
        std::uint32_t kind;
        std::size_t capacity;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {.kind = 4, .capacity = 1, .expected = u""},
        {.kind = 4, .capacity = 10, .expected = u"Position;"},            // a piece that just fits
        {.kind = 4, .capacity = 12, .expected = u"Position;it"},          // cut inside the literal
        {.kind = 4, .capacity = 14, .expected = u"Position;it1;"},        // the unit piece has no room
        {.kind = 0, .capacity = 20, .expected = u"Position;ft0;;Until"},  // cut at the end of a label,
        {.kind = 3, .capacity = kDil.size(), .expected = kDil.substr(0, kDil.size() - 1)},
        {.kind = 3, .capacity = kDil.size() + 1, .expected = kDil},
    };
    for (const Case& c : cases) {
        // A longer buffer than the capacity given, so that a unit written past it shows.
        const TextBuffer buffer(c.capacity + 8);
        plugin().api().GetValCompo(buffer.address(), c.capacity, c.kind, 9);
        EXPECT_EQ(buffer.text(), c.expected) << c.kind << ", " << c.capacity;
        EXPECT_TRUE(std::all_of(buffer.units() + c.expected.size() + 1, buffer.units() + c.capacity + 8,
                                [](char16_t u) { return u == TextBuffer::kMarker; }))
            << c.kind << ", " << c.capacity;
    }
    // A buffer of exactly the capacity, against the guard page.
    EXPECT_EQ(schema(3, 9, 50), kDil.substr(0, 49));
}

TEST(Schema, ACapacityBelowOneRaisesAndLeavesTheBufferAlone) {
    struct Case {
        Slot capacity;
        std::uint32_t error;
    };
    const Case cases[] = {{.capacity = 0, .error = kRangeError},
                          {.capacity = 0xFFFFFFFF, .error = kRangeError},
                          {.capacity = 0x80000000, .error = kOverflowError}};
    for (const Case& c : cases) {
        for (const std::uint32_t kind : {0u, 3u, 7u}) {
            SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", kind " + std::to_string(kind));
            const TextBuffer buffer(16, u"previous");
            const auto before = buffer.snapshot();
            EXPECT_EQ(catchRaised([&] { plugin().api().GetValCompo(buffer.address(), c.capacity, kind, 13); }),
                      c.error);
            EXPECT_EQ(buffer.snapshot(), before);
            EXPECT_EQ(positionControlLabel(), kHebrewLabel);  // the language was stored first
            EXPECT_TRUE(lockIsFree());
        }
    }
}

TEST(Schema, AKindOutsideTheEightLeavesTheBufferAsItWas) {
    // Kinds are compared as 32-bit unsigned numbers: -1, and 4 with garbage above, are no kinds.
    for (const Slot kind : {Slot{kindCount()}, Slot{0xFFFFFFFF}, Slot{0x80000000}, Slot{0x00010004}}) {
        // The kind is looked at before the capacity: no error for capacity 0 either.
        for (const Slot capacity : {Slot{16}, Slot{0}}) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", capacity " + std::to_string(capacity));
            const TextBuffer buffer(16, u"previous");
            const auto before = buffer.snapshot();
            EXPECT_EQ(catchRaised([&] { plugin().api().GetValCompo(buffer.address(), capacity, kind, 13); }),
                      std::nullopt);
            EXPECT_EQ(buffer.snapshot(), before);
            EXPECT_EQ(positionControlLabel(), kHebrewLabel);
        }
    }
}
