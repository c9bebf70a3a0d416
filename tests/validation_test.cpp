// Checking the values a user typed: the rule of every parameter of every kind, the value
// list around the rules, the one capacity for reading and writing, and a value-text
// library that lacks one of its functions.
#include "tests/validation_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/number_format.h"
#include "hostsim/report_texts.h"
#include "hostsim/text_conversion.h"

using namespace hostsim;
using validation_test::forEachUserSeparator;

namespace {

using Values = std::vector<std::u16string>;

std::u16string joined(const Values& values) {
    std::u16string list;
    for (const auto& value : values) list += value + u";";
    return list;
}

// A value as typed and as it should come back, when it stands in an otherwise valid list.
struct Rule {
    std::u16string typed;
    std::u16string kept;
};

// The valid list each kind starts from: every value its own fallback, so that it passes
// its rule unchanged.
Values startingValues(std::uint32_t kind) {
    const ExpectedKind& k = expectedKinds().at(kind);
    if (k.family == Family::Changeover) return {u"0", u"5", u"0", u"0"};
    if (k.family == Family::Rotary) return {u"1", u"0", u"0"};
    Values values(k.contacts, u"false");
    values.insert(values.end(), {u"0", u"0"});
    return values;
}

// Where a kind keeps Max. voltage and Max. current.
std::vector<std::size_t> electricalIndexes(std::uint32_t kind) {
    const ExpectedKind& k = expectedKinds().at(kind);
    if (k.family == Family::Changeover) return {2, 3};
    if (k.family == Family::Rotary) return {1, 2};
    return {k.contacts, k.contacts + 1U};
}

// A number past the last kind, which names none.
const std::uint32_t kNoKind = kindCount() + 1;

class ValueCheck : public AttachedPlugin {
protected:
    // CtlValCompo on `list` in a buffer with room to spare; the text written back.
    static std::u16string check(std::uint32_t kind, std::u16string_view list) {
        const TextBuffer buffer(list.size() + 64, list);
        call(buffer, kind, static_cast<std::int32_t>(buffer.capacity()));
        return buffer.text();
    }

    static void call(const TextBuffer& buffer, std::uint32_t kind, std::int32_t capacity, Slot language = 9) {
        api().CtlValCompo(buffer.address(), static_cast<Slot>(capacity), kind, language, 0, 0, 0);
    }

    // Until, for each changeover kind: a decimal number of at least 0 with `separator`,
    // kept as typed.
    static void expectUntil(char16_t separator) {
        const std::u16string sep(1, separator);
        SCOPED_TRACE("separator \"" + utf8(sep) + "\"");
        const std::u16string otherSep = sep == u"." ? u"," : u".";
        const std::vector<Rule> until = {
            {u"-3", u"5"},
            {u"abc", u"5"},
            {u"0", u"0"},
            {u"2" + sep + u"5", u"2" + sep + u"5"},
            {u"2" + otherSep + u"5", u"5"},
            {sep + u"5", sep + u"5"},
            {u"5" + sep, u"5" + sep},
            {sep, u"5"},
            {u" 7 ", u" 7 "},
            {u"+1e3", u"+1e3"},
            {u"25E-1", u"25E-1"},
            {u"1e", u"5"},
            {u"-1e-3", u"5"},
            {u"", u"5"},
            {u"5 s", u"5"},
            {u"1 000", u"5"},
            {u"0x10", u"5"},
            {u"inf", u"5"},
            {u"nan", u"5"},
            {u"1e400", u"5"},
        };
        for (const std::uint32_t kind : kindsOf(Family::Changeover)) expectRules(kind, 1, until);
    }

    // Puts each typed value at `index` of the kind's starting list and compares the result.
    static void expectRules(std::uint32_t kind, std::size_t index, const std::vector<Rule>& rules) {
        for (const Rule& rule : rules) {
            Values typed = startingValues(kind);
            Values kept = typed;
            typed.at(index) = rule.typed;
            kept.at(index) = rule.kept;
            EXPECT_EQ(utf8(check(kind, joined(typed))), utf8(joined(kept)))
                << "kind " << kind << ", value " << index << " \"" << utf8(rule.typed) << "\"";
        }
    }
};

}  // namespace

TEST_F(ValueCheck, ChangeoverPositionIsExactlyZeroOrOne) {
    const std::vector<Rule> position = {
        {u"0", u"0"},  {u"1", u"1"},  {u"2", u"0"}, {u" 1", u"0"},
        {u"1 ", u"0"}, {u"01", u"0"}, {u"", u"0"},  {u"true", u"0"},
    };
    for (const std::uint32_t kind : kindsOf(Family::Changeover)) expectRules(kind, 0, position);
}

TEST_F(ValueCheck, UntilTakesTheUsersSeparator) {
    forEachUserSeparator([](char16_t separator) { expectUntil(separator); });
}

TEST_F(ValueCheck, ALocaleLookUpThatFailsOrGivesNothingMeansAPoint) {
    // A failed look-up leaves a "," in the buffer, which must not be taken.
    const struct {
        char16_t written;
        int result;
    } answers[] = {{.written = u',', .result = 0}, {.written = u'\0', .result = 1}};
    for (const auto& answer : answers) {
        const SteeredLocale locale(answer.written, answer.result);
        ASSERT_TRUE(locale.steered());
        expectUntil(u'.');
    }
}

TEST_F(ValueCheck, UntilEndsAtAUnitOutsideAsciiRightAfterItsDigits) {
    // U+0130 narrowed to eight bits would read as the digit "0".
    const std::u16string sep(1, decimalSeparator());
    for (const std::uint32_t kind : kindsOf(Family::Changeover)) {
        expectRules(kind, 1,
                    {{.typed = u"1" + sep + u"5\u0130", .kept = u"5"},
                     {.typed = u"1e1\u0130", .kept = u"5"},
                     {.typed = u"7\u0130", .kept = u"5"}});
    }
}

// A run prepared for another decimal separator (KOVASK_DECIMAL_SEPARATOR) has it, so that
// the Until rules are tried with it.
TEST(UserNumberFormat, HasTheSeparatorThisRunWasPreparedFor) {
    const char* prepared = std::getenv("KOVASK_DECIMAL_SEPARATOR");
    if (prepared == nullptr) GTEST_SKIP() << "the run takes the user's separator as it is";
    EXPECT_EQ(utf8(std::u16string(1, decimalSeparator())), prepared);
}

TEST_F(ValueCheck, DilContactsAreExactlyTrueOrFalse) {
    for (const std::uint32_t kind : kindsOf(Family::Dil)) {
        for (std::size_t contact = 0; contact < expectedKinds().at(kind).contacts; ++contact) {
            expectRules(kind, contact,
                        {
                            {u"true", u"true"},
                            {u"false", u"false"},
                            {u"True", u"false"},
                            {u"FALSE", u"false"},
                            {u" true", u"false"},
                            {u"1", u"false"},
                            {u"", u"false"},
                        });
        }
    }
}

TEST_F(ValueCheck, RotaryPositionIsAWholeNumberFromOneToN) {
    for (const std::uint32_t kind : kindsOf(Family::Rotary)) {
        const int positions = expectedKinds().at(kind).positions;
        const std::u16string n = utf16(std::to_string(positions));
        const std::u16string beyond = utf16(std::to_string(positions + 1));
        expectRules(kind, 0,
                    {
                        {u"0", u"1"},
                        {u"1", u"1"},
                        {u"2", u"2"},
                        {n, n},
                        {beyond, u"1"},
                        {u"-1", u"1"},
                        {u"x", u"1"},
                        {u"", u"1"},
                        {u"+", u"1"},
                        {u"  " + n, u"  " + n},
                        {u"+" + n, u"+" + n},
                        {u"0" + n, u"0" + n},
                        {n + u" ", u"1"},
                        {n + u"x", u"1"},
                        {u"2.0", u"1"},
                        {u"- 2", u"1"},
                        // Beyond 32 bits; 4294967298 would wrap to 2.
                        {u"2147483648", u"1"},
                        {u"4294967298", u"1"},
                        {u"-2147483649", u"1"},
                        {u"99999999999999999999", u"1"},
                    });
    }
}

TEST_F(ValueCheck, ARotaryPositionOfOneSpelledOtherwiseStaysAsTyped) {
    // The fallback is "1" itself: only another spelling of 1 shows that 1 passes.
    for (const std::uint32_t kind : kindsOf(Family::Rotary)) {
        expectRules(
            kind, 0,
            {{.typed = u" 1", .kept = u" 1"}, {.typed = u"01", .kept = u"01"}, {.typed = u"+1", .kept = u"+1"}});
    }
}

TEST_F(ValueCheck, ElectricalValuesComeBackInTheLibrarysNormalForm) {
    for (const ExpectedKind& k : expectedKinds()) {
        const std::uint32_t kind = k.kind;
        for (const std::size_t index : electricalIndexes(kind)) {
            expectRules(kind, index,
                        {
                            {u"10", u"10"},
                            {u"1500 V", u"1.5k"},
                            {u"+0,5", u"500m"},
                            {u" 4.7uA", u"4.7u"},
                            {u"0,000 V", u"0"},
                            {u"V1", u"0"},
                            {u"abc", u"0"},
                            {u"", u"0"},
                            {u"1kk", u"0"},
                            // Accepted and rewritten, but negative.
                            {u"-2mA", u"0"},
                            {u"-1e3", u"0"},
                        });
        }
    }
}

TEST_F(ValueCheck, AValueTooLongForTheScratchBufferTakesTheFallback) {
    // 4999 units still fit with their NUL; 5000 do not.
    const std::u16string fits = std::u16string(4998, u'0') + u"7";
    const std::u16string tooLong = u"0" + fits;
    EXPECT_EQ(check(4, u"1;" + fits + u";" + tooLong + u";"), u"1;7;0;");
}

TEST_F(ValueCheck, ValuesAfterTheLastCheckedOneAreCarriedOver) {
    const struct {
        std::uint32_t kind;
        std::u16string typed;
        std::u16string kept;
    } cases[] = {
        {.kind = 1, .typed = u"1;2;V1;A1;", .kept = u"1;2;0;0;"},
        {.kind = 0, .typed = u"1;2;3;4;2;-3;V1;;", .kept = u"1;2;3;4;2;-3;V1;;"},
        {.kind = 3,
         .typed = u"true;false;true;false;true;false;true;false;1k;2k;True;1500 V;",
         .kept = u"true;false;true;false;true;false;true;false;1k;2k;True;1500 V;"},
        {.kind = 5, .typed = u"3;1;1;xyz;", .kept = u"3;1;1;xyz;"},
        {.kind = 7, .typed = u"4;1500 V;V1;0;1500 V;", .kept = u"1;1.5k;0;0;1500 V;"},
        // Whatever follows the last ";" is no value and is not written back.
        {.kind = 4, .typed = u"13;1500;x;tail", .kept = u"1;1.5k;0;"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8(check(c.kind, c.typed)), utf8(c.kept)) << c.kind << " " << utf8(c.typed);
}

TEST_F(ValueCheck, AListLongerThanAFewHundredUnitsComesBackWholeOrCutAtCapacityLessOne) {
    std::u16string carried;
    for (int i = 0; i < 300; ++i) carried += u"xyz" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u";";
    const std::u16string typed = u"13;1500 V;x;" + carried;
    const std::u16string kept = u"1;1.5k;0;" + carried;
    EXPECT_EQ(utf8(check(4, typed)), utf8(kept));
    for (const std::size_t capacity : {std::size_t{300}, std::size_t{1000}, typed.size()}) {
        const TextBuffer buffer(capacity, typed.substr(0, capacity));
        call(buffer, 4, static_cast<std::int32_t>(capacity));
        const std::size_t values = typed.substr(0, capacity).rfind(u';') + 1;
        const std::u16string whole = u"1;1.5k;0;" + typed.substr(12, values - 12);
        EXPECT_EQ(utf8(buffer.text()), utf8(whole.substr(0, capacity - 1))) << capacity;
    }
    // The DIL switch's "x" becomes "false": its 8 contacts grow by 32 units, so 300 units
    // carried after its two electrical values outgrow a capacity of 322 and are cut at 321,
    // the list by then past its room on the stack.
    const std::u16string carriedByTheDil(300, u'y');
    const TextBuffer grown(322, u"x;x;x;x;x;x;x;x;1;1;" + carriedByTheDil + u";");
    call(grown, 3, 322);
    EXPECT_EQ(utf8(grown.text()),
              utf8(u"false;false;false;false;false;false;false;false;1;1;" + carriedByTheDil.substr(0, 269)));
    // A short value ending exactly at unit 256, the end of that room: the rotary switch's
    // voltage after a position of 254 units (1 spelled with leading zeros, kept as typed).
    const std::u16string exact = std::u16string(253, u'0') + u"1;1;1;";
    const TextBuffer exactBuffer(300, exact);
    EXPECT_EQ(catchRaised([&] { call(exactBuffer, 4, 300); }), std::nullopt);
    EXPECT_EQ(utf8(exactBuffer.text()), utf8(exact));
}

TEST_F(ValueCheck, AnUnknownKindRunsNoRuleButRewritesTheList) {
    for (const std::uint32_t kind : {kindCount(), kNoKind, 0x80000000u, 0xFFFFFFFFu}) {
        EXPECT_EQ(check(kind, u"a;b;c"), u"a;b;") << kind;
        EXPECT_EQ(check(kind, u";;2;True;1500 V;"), u";;2;True;1500 V;") << kind;
    }
    EXPECT_TRUE(window->reports().empty());
}

TEST_F(ValueCheck, ATextWithoutASemicolonIsLeftAsItWas) {
    for (std::uint32_t kind = 0; kind <= kNoKind; ++kind) {
        for (const std::u16string_view text : {u"", u"1", u"0 5 0 0"}) {
            const TextBuffer buffer(16, text);
            const auto before = buffer.snapshot();
            EXPECT_EQ(catchRaised([&] { call(buffer, kind, 16); }), std::nullopt) << kind;
            EXPECT_EQ(buffer.snapshot(), before) << kind << " \"" << utf8(text) << "\"";
        }
    }
}

TEST_F(ValueCheck, AListOneValueShortRaisesTheListIndexErrorAndWritesNothing) {
    const struct {
        std::uint32_t kind;
        std::u16string list;
    } cases[] = {
        {.kind = 2, .list = u"0;5;10;1"},                                         // the last value has no ";"
        {.kind = 0, .list = u"2;-3;1500 V;"},                                     // the first three rules ran
        {.kind = 3, .list = u"True;true;true;true;true;true;true;true;1500 V;"},  // no Max. current
        {.kind = 4, .list = u"13;1500 V;"},                                       // no Max. current
        {.kind = 7, .list = u"x;"},                                               // only the position
    };
    for (const auto& c : cases) {
        const TextBuffer buffer(c.list.size() + 8, c.list);
        const auto before = buffer.snapshot();
        EXPECT_EQ(catchRaised([&] { call(buffer, c.kind, static_cast<std::int32_t>(buffer.capacity())); }),
                  kListIndexError)
            << c.kind << " " << utf8(c.list);
        EXPECT_EQ(buffer.snapshot(), before) << c.kind << " " << utf8(c.list);
        EXPECT_TRUE(lockIsFree()) << c.kind;
    }
    // The failed calls left nothing behind: the next one works.
    EXPECT_EQ(check(2, u"0;5;10;1;"), u"0;5;10;1;");
}

TEST_F(ValueCheck, TheWrittenListIsCutAtCapacityLessOne) {
    // The normal form is longer than what was typed: ".1f" becomes "100e-18".
    const std::u16string typed = u"1;.1f;.1f;";
    const std::u16string whole = u"1;100e-18;100e-18;";
    // From a capacity that just holds the typed text without its NUL, up past the whole.
    for (std::size_t capacity = typed.size(); capacity <= whole.size() + 2; ++capacity) {
        const TextBuffer buffer(capacity, typed);
        call(buffer, 4, static_cast<std::int32_t>(capacity));
        const std::size_t length = std::min(whole.size(), capacity - 1);
        EXPECT_EQ(utf8(buffer.text()), utf8(whole.substr(0, length))) << capacity;
        EXPECT_EQ(buffer.unit(length), u'\0') << capacity;
    }
}

TEST_F(ValueCheck, TheHostTextIsReadUpToItsNulAndNoFurtherThanCapacity) {
    const std::u16string nul(1, u'\0');
    // clang-format off
    const struct {
        std::uint32_t kind;
        std::u16string text;  // in a buffer of 16 units, followed by a NUL
        std::int32_t capacity;
        std::optional<std::uint32_t> raised;
        std::u16string after;  // the first text.size() + 1 units after the call
    } cases[] = {
        // No NUL within the capacity: its six units are the whole text.
        {.kind = 4, .text = u"7;7;7;9;9;9;", .capacity = 6, .raised = std::nullopt,
         .after = u"7;7;7" + nul + u"9;9;9;" + nul},
        {.kind = 5, .text = u"7;7;7;9;9;9;", .capacity = 6, .raised = std::nullopt,
         .after = u"1;7;7" + nul + u"9;9;9;" + nul},
        // The first ";" lies past the capacity: there is no list.
        {.kind = kNoKind, .text = u"ab;cd;", .capacity = 2, .raised = std::nullopt, .after = u"ab;cd;" + nul},
        // One unit: the list of one empty value, written back as the empty text.
        {.kind = kNoKind, .text = u";x;", .capacity = 1, .raised = std::nullopt, .after = nul + u"x;" + nul},
        // Two values within the capacity are one short of a rotary switch's three.
        {.kind = 4, .text = u"1;2;3;", .capacity = 4, .raised = kListIndexError, .after = u"1;2;3;" + nul},
        // Nothing past the NUL is part of the text.
        {.kind = kNoKind, .text = u"a;" + nul + u"b;c;", .capacity = 16, .raised = std::nullopt,
         .after = u"a;" + nul + u"b;c;" + nul},
        // A third value past the NUL does not make up the rotary switch's three.
        {.kind = 4, .text = u"1;2;" + nul + u"3;", .capacity = 16, .raised = kListIndexError,
         .after = u"1;2;" + nul + u"3;" + nul},
    };
    // clang-format on
    for (const auto& c : cases) {
        const TextBuffer buffer(16, c.text);
        EXPECT_EQ(catchRaised([&] { call(buffer, c.kind, c.capacity); }), c.raised) << utf8(c.text);
        EXPECT_EQ(utf8(std::u16string(buffer.units(), c.text.size() + 1)), utf8(c.after)) << utf8(c.text);
    }
}

TEST_F(ValueCheck, ACapacityBelowOneReadsNothingAndWritesNothing) {
    for (const std::int32_t capacity : {0, -1, INT32_MIN}) {
        for (const std::uint32_t kind : {0u, 4u, kNoKind}) {
            const TextBuffer buffer(16, u"13;1500 V;x;");
            const auto before = buffer.snapshot();
            EXPECT_EQ(catchRaised([&] { call(buffer, kind, capacity); }), std::nullopt) << capacity;
            EXPECT_EQ(buffer.snapshot(), before) << capacity;
        }
    }
    EXPECT_TRUE(window->reports().empty());
}

TEST_F(ValueCheck, TheLanguageIsKeptForLaterCalls) {
    const TextBuffer buffer(16, u"1;");
    call(buffer, kNoKind, 0, 0x7777000A);  // capacity 0 and garbage above the 16-bit language
    EXPECT_EQ(positionControlLabel(), u"Posición");
    call(buffer, kNoKind, 16, 9);
    EXPECT_EQ(positionControlLabel(), u"Position");
}

TEST_F(ValueCheck, AMissingValueTextFunctionIsReportedAndChangesNothing) {
    const struct {
        const char* library;
        std::u16string report;
    } cases[] = {
        {.library = "pelmorad_no_vumtofloat", .report = report::kNoStrVumToFloat},
        {.library = "pelmorad_no_strtostrvum", .report = report::kNoStrToStrVum},
        // A library with neither function: StrVumToFloat is looked up first.
        {.library = "Kovask", .report = report::kNoStrVumToFloat},
    };
    for (const auto& c : cases) {
        attach(u"pelmorad.dll", plugin().loadValueLibrary(c.library), 9);
        for (const std::u16string_view list : {u"13;1500 V;x;", u"a;b;c", u""}) {
            window->clear();
            const TextBuffer buffer(16, list);
            const auto before = buffer.snapshot();
            EXPECT_EQ(catchRaised([&] { call(buffer, 4, 16, 10); }), std::nullopt) << c.library;
            EXPECT_EQ(window->reports(), std::vector<std::u16string>{c.report}) << c.library;
            EXPECT_EQ(buffer.snapshot(), before) << c.library;
            EXPECT_EQ(positionControlLabel(), u"Position") << c.library;
        }
        EXPECT_TRUE(lockIsFree()) << c.library;
    }
}
