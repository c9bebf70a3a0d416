// Expanding a placed component into the host's element array: the elements of every kind,
// the vector a host may pass instead of the parameter texts, and what stays as it was when
// a call gives up or raises.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <optional>
#include <thread>

#include "hostsim/bed_thread.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/lock_holder.h"
#include "hostsim/report_texts.h"

using namespace hostsim;

namespace {

// Expected values are kept as bit patterns because comparing doubles would treat -0.0 and 0.0 as
// equal and a NaN as unequal to itself. Both differences matter in these tests.
constexpr std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// All exponent bits set, a fraction that is not zero, and the top fraction bit clear. Loading such
// a value into floating-point arithmetic can turn it into its quiet form, so a copy that must be
// exact shows up with it.
constexpr std::uint64_t kSignallingNaN = 0x7FF0000000000001ULL;
// The top bit of the fraction. Setting it in kSignallingNaN gives 0x7FF8000000000001, the quiet
// form with the rest of the payload kept.
constexpr std::uint64_t kQuietBit = 0x0008000000000000ULL;
// DIL and rotary elements hold this constant in values[1], where a changeover has entry 2 of its
// vector.
constexpr std::uint64_t kNoUntil = bits(1.0e37);

// Language 16 labels the rotary control "Posizione"; the fixture attaches with 9.
constexpr std::uint16_t kCallLanguage = 16;
// The two labels tell whether a call got as far as setting its language: this one shows after a
// call that did, kAttachLabel after one that stopped earlier.
const std::u16string kCallLabel = u"Posizione";
const std::u16string kAttachLabel = u"Position";

// The fraction must be non-zero as well, since 0x7FF0000000000000 with an empty fraction is
// infinity, which complement has to subtract like any number.
bool isNaN(std::uint64_t b) { return (b & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (b & 0xFFFFFFFFFFFFFULL); }

// State of a changeover's contact B: 1 - Position in extended precision, stored as double;
// a NaN comes out as its quiet form.
std::uint64_t complement(std::uint64_t position) {
    // The NaN is handled on its bits, so the expected payload does not depend on how the test's
    // own arithmetic treats NaNs.
    if (isNaN(position)) return position | kQuietBit;
    // The subtraction rounds once to long double and once more to double. This needs a long double
    // wider than double; otherwise the expected value for kJustAboveHalfUlp would be 1 - 2^-53
    // instead of 1.0.
    return bits(static_cast<double>(1.0L - static_cast<long double>(std::bit_cast<double>(position))));
}

std::size_t elementsOf(std::uint16_t kind) { return expectedKinds().at(kind).elements(); }

// The elements of `kind` for a host counter of c0 on entry, worked out from the element
// tables of the three families; `p` is PTPa with entry 0 first.
std::vector<element::Fields> expectedElements(std::uint16_t kind, std::uint16_t c0, std::uint32_t componentIndex,
                                              const std::vector<std::uint64_t>& p) {
    std::vector<element::Fields> out;
    // Entries missing from a short vector read as zero here, so a full list can be built even for
    // a vector on which the call raises. The caller then cuts the list down to what was really
    // written.
    const auto entry = [&](std::size_t i) { return i < p.size() ? p[i] : 0; };
    const ExpectedKind& row = expectedKinds().at(kind);
    for (std::size_t e = 0; e < row.elements(); ++e) {
        element::Fields f;
        f.componentIndex = componentIndex;
        // Numbers start one above the counter on entry: with c0 = 10 the first element is 11. Kind
        // 2 in kKindCases starts from 65527 and its last element gets 65535, the largest number
        // that fits.
        f.number = static_cast<std::uint16_t>(c0 + 1 + e);
        if (row.family == Family::Changeover) {
            // Each pole makes two elements, so e = 0 and 1 belong to pole 0, and e = 2 and 3 to
            // pole 1.
            const auto pole = static_cast<std::int16_t>(e / 2);
            // The number of the pole's first element, to which both of its contacts tie pin 0.
            // With c0 = 10 and pole 1 it is 10 + 1 + 2 = 13.
            const auto a = static_cast<std::uint16_t>(c0 + 1 + 2 * pole);
            f.type = 11;
            // The even element is contact A and brings in two of the pole's three pins: for pole 1
            // they are 3 and 4, leaving 5 for contact B.
            if (e % 2 == 0) {
                f.pins[0] = {a, 1, static_cast<std::int16_t>(3 * pole)};
                f.pins[1] = {a, 0, static_cast<std::int16_t>(3 * pole + 1)};
                f.values[0] = entry(1);
            } else {
                // Contact B has no outer pin of its own on this side. It names element `a` with -1
                // as the pin index, so the two contacts share that node.
                f.pins[0] = {a, 1, -1};
                f.pins[1] = {f.number, 0, static_cast<std::int16_t>(3 * pole + 2)};
                // B is open when A is closed: a position of 1 gives A the state 1 and B the state
                // 0. The three limits below are the same for both.
                f.values[0] = complement(entry(1));
            }
            f.values[1] = entry(2);
            f.values[2] = entry(3);
            f.values[3] = entry(4);
        } else if (row.family == Family::Dil) {
            f.type = 11;
            f.pins[0] = {f.number, 1, static_cast<std::int16_t>(e)};
            // The second row of pins follows the first: with eight contacts, element e = 7 has
            // pins 7 and 15.
            f.pins[1] = {f.number, 0, static_cast<std::int16_t>(e + row.contacts)};
            // Every DIL contact has a state entry of its own, so the two limits come after all of
            // them: with eight contacts the states are entries 1 to 8 and the limits entries 9 and
            // 10.
            f.values[0] = entry(1 + e);
            f.values[1] = kNoUntil;
            f.values[2] = entry(row.contacts + 1U);
            f.values[3] = entry(row.contacts + 2U);
        } else {
            const std::size_t positions = row.positions;
            // Elements run through all positions of one circuit before the next. With four
            // positions, e = 5 is circuit 1, position 2, and with c0 = 0 the circuit's first
            // element is number 5.
            const std::size_t circuit = e / positions;
            const std::size_t position = e % positions + 1;
            const auto first = static_cast<std::uint16_t>(c0 + 1 + circuit * positions);
            f.type = 30000;
            // Only position 1 carries the circuit's common pin, numbered from 12 up; the other
            // positions tie to that element with -1. For kind 5 and c0 = 100, e = 6 gives {107, 1,
            // 13} and e = 7 gives {107, 0, -1}.
            f.pins[0] = position == 1 ? element::PinTie{first, 1, static_cast<std::int16_t>(12 + circuit)}
                                      : element::PinTie{first, 0, -1};
            f.pins[1] = {f.number, 0, static_cast<std::int16_t>(e)};
            // All elements get the same selected position here, and their own position in
            // values[4].
            f.values[0] = entry(1);
            f.values[1] = kNoUntil;
            f.values[2] = entry(2);
            f.values[3] = entry(3);
            f.values[4] = bits(static_cast<double>(position));
        }
        out.push_back(f);
    }
    return out;
}

// Builds PTPa as the plug-in would: the kind, converted to a double, goes in entry 0 and the
// values follow from entry 1. vectorOf(4, {5, 12, 2}) has four entries.
std::vector<std::uint64_t> vectorOf(std::uint16_t kind, const std::vector<double>& values) {
    std::vector<std::uint64_t> p = {bits(kind)};
    for (const double v : values) p.push_back(bits(v));
    return p;
}

// "" when the two images of the element array agree; otherwise where they first differ,
// with both records decoded.
std::string elementDifference(const std::vector<std::byte>& actual, const std::vector<std::byte>& expected) {
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    // Both ends must be reached: if only one is, one image is a prefix of the other, and that
    // counts as a difference too.
    if (a == actual.end() && e == expected.end()) return "";
    const auto at = static_cast<std::size_t>(a - actual.begin());
    // The first 8 bytes are the array's own words and belong to no slot, so a difference there is
    // reported by its offset alone, as is one where the actual image has ended.
    if (at < 8 || at >= actual.size()) return "array words or size differ at byte " + std::to_string(at);
    // Offsets count from after the 8 leading bytes: a difference at 8 + element::kSize + 3 is slot
    // 1, byte 3.
    const std::size_t slot = (at - 8) / element::kSize;
    const std::size_t base = 8 + slot * element::kSize;
    return "slot " + std::to_string(slot) + " byte " + std::to_string(at - base) +
           "\n  got:  " + element::describe(element::readFields(actual.data() + base)) +
           "\n  want: " + element::describe(element::readFields(expected.data() + base));
}

// The host's side of one InitParCompo call: three components (the one expanded at index
// 1, the others a rotary with other texts, so that reading the wrong one shows), an
// element array whose bytes all hold something, and the host's slot and counter.
class HostSide {
public:
    static constexpr std::uint32_t kComponent = 1;

    HostSide(std::uint32_t elementCount, std::uint16_t slot, std::uint16_t counter)
        : elements_(element::kSize, elementCount) {
        std::byte* bytes = elements_.first();
        // The pattern runs from 0x40 to 0xA0 and so holds no zero byte. Values that a call clears
        // therefore always differ from what lay there before.
        for (std::size_t i = 0; i < std::size_t{elementCount} * element::kSize; ++i)
            bytes[i] = static_cast<std::byte>(0x40 + i % 97);
        for (std::uint32_t i = 0; i < 3; ++i) setComponent(i, 6, u"9;9;9;9;9;9;9;9;9;9;9;");
        setSlotAndCounter(slot, counter);
        // Taken last, once the pattern is in place: imageWith starts from this copy, and the tests
        // compare against it to show that nothing was written.
        before_ = elements_.snapshot();
    }

    // Kind and parameter texts of component `index`; the texts not given are empty.
    void setComponent(std::uint32_t index, std::uint16_t kind, std::u16string_view values) const {
        write<std::uint16_t>(components_.entry(index), record::kKind, kind);
        // The twenty texts are emptied before the given ones go in, so nothing from an earlier
        // setComponent, such as the constructor's nines, stays behind the new values.
        for (std::size_t i = 0; i < 20; ++i) record::setParamText(components_.entry(index), i, u"");
        record::setParamTexts(components_.entry(index), values);
    }
    // Sets both 16-bit variables the call reads on entry and updates. A test that calls more than
    // once must set them again, or the next expansion starts where the last one ended.
    void setSlotAndCounter(std::uint16_t slot, std::uint16_t counter) const {
        write<std::uint16_t>(slot_.data(), 0, slot);
        write<std::uint16_t>(counter_.data(), 0, counter);
    }
    [[nodiscard]] const HostArray& components() const { return components_; }
    [[nodiscard]] HostArray& elements() { return elements_; }

    // InitParCompo as a host calls it; the slots it does not read hold garbage, and the
    // 16-bit and one-byte arguments carry bits above their width.
    std::uint8_t call(std::uint32_t componentIndex, Slot vector, bool useGiven) {
        return plugin().api().InitParCompo(0xDEAD0001, 0xABCD0000u | componentIndex, slot_.address(),
                                           components_.reference(), elements_.reference(), 0xDEAD0006,
                                           counter_.address(), 0xDEAD0008, 0x00770000u | kCallLanguage, vector,
                                           useGiven ? 0xFFFFFF01u : 0xFFFFFF00u);
    }
    // The same, for a call that is to raise: the code raised, or nothing.
    std::optional<std::uint32_t> callRaising(std::uint32_t componentIndex, Slot vector, bool useGiven) {
        // The result byte of the call is dropped, so this form suits tests of the raised code and
        // of the memory left behind; an empty optional means the call came back normally.
        return catchRaised([&] { call(componentIndex, vector, useGiven); });
    }

    [[nodiscard]] std::uint16_t slot() const { return read<std::uint16_t>(slot_.data(), 0); }
    [[nodiscard]] std::uint16_t counter() const { return read<std::uint16_t>(counter_.data(), 0); }
    [[nodiscard]] std::vector<std::byte> elementImage() const { return elements_.snapshot(); }

    // The element array as it was before the call, with `written` in the slots from
    // `slot` on.
    [[nodiscard]] std::vector<std::byte> imageWith(std::uint16_t slot,
                                                   const std::vector<element::Fields>& written) const {
        // Starting from the image before the call makes every byte outside `written` part of the
        // check: a stray write in a neighbouring slot or in the array's leading words shows as a
        // difference.
        std::vector<std::byte> image = before_;
        for (std::size_t i = 0; i < written.size(); ++i)
            element::writeFields(image.data() + 8 + (slot + i) * element::kSize, written[i]);
        return image;
    }
    // The element array as it was, with the ten Values of `slot` cleared.
    [[nodiscard]] static std::vector<std::byte> imageCleared(std::vector<std::byte> image, std::uint16_t slot) {
        // The 80 bytes are ten doubles. The image is taken by value, so clearing can be laid over
        // the result of imageWith as well as over the untouched image.
        std::fill_n(image.begin() + 8 + slot * element::kSize + element::kValues, 80, std::byte{0});
        return image;
    }
    [[nodiscard]] const std::vector<std::byte>& before() const { return before_; }

private:
    // Three entries, so index 3 is the first one out of range.
    HostArray components_{record::kSize, 3};
    HostArray elements_;
    // Both variables lie in guarded blocks of exactly two bytes, so a plug-in that treated them as
    // 32-bit would run off the end instead of quietly changing a neighbour.
    GuardedBlock slot_{2};
    GuardedBlock counter_{2};
    std::vector<std::byte> before_;
};

class Expansion : public AttachedPlugin {};

// The texts go into the component and `values` into the expected elements, so every case also
// checks the conversion: "10mA" has to arrive as 0.01 and "1.5k" as 1500.
struct KindCase {
    std::uint16_t kind;
    std::uint16_t counter;
    std::uint16_t slot;
    std::u16string texts;
    std::vector<double> values;  // what the texts stand for, PTPa[1] on
};

// One case per kind, read from the parameter texts: numbers, units and prefixes, texts
// with no number, a fractional position, and a counter that ends exactly at 65535.
// clang-format off
const std::vector<KindCase> kKindCases = {
    {.kind = 0, .counter = 10, .slot = 0, .texts = u"1;5;12;0.5;", .values = {1, 5, 12, 0.5}},
    {.kind = 1, .counter = 0, .slot = 2, .texts = u"0;2,5;230 V;10mA;", .values = {0, 2.5, 230, 0.01}},
    {.kind = 2, .counter = 65527, .slot = 1, .texts = u"x;;1.5k;7e-3;", .values = {0, 0, 1500, 0.007}},
    {.kind = 3, .counter = 0, .slot = 5, .texts = u"true;false;false;true;true;false;true;false;24;1.5;",
     .values = {1, 0, 0, 1, 1, 0, 1, 0, 24, 1.5}},
    {.kind = 4, .counter = 100, .slot = 7, .texts = u"5;12;2;", .values = {5, 12, 2}},
    {.kind = 5, .counter = 100, .slot = 7, .texts = u"3;1k;250m;", .values = {3, 1000, 0.25}},
    {.kind = 6, .counter = 7, .slot = 0, .texts = u"4;0;0;", .values = {4, 0, 0}},
    {.kind = 7, .counter = 300, .slot = 40, .texts = u"2.5;-3;1e3m;", .values = {2.5, -3, 1}},
};
// clang-format on

// The case of `kind`; every kind has one.
const KindCase* caseOf(std::uint16_t kind) {
    // Returns null for a kind without a case, which the test asserts on, so a kind added to
    // expectedKinds() cannot go untested unnoticed. The pointer goes into a constant table and
    // stays valid.
    const auto c =
        std::find_if(kKindCases.begin(), kKindCases.end(), [&](const KindCase& k) { return k.kind == kind; });
    return c == kKindCases.end() ? nullptr : &*c;
}

}  // namespace

TEST_F(Expansion, EveryKindWritesItsElementsAndNothingElse) {
    for (const ExpectedKind& k : expectedKinds()) {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        ASSERT_NE(caseOf(k.kind), nullptr) << "kKindCases has no case of this kind";
        const KindCase& c = *caseOf(k.kind);
        const std::size_t n = elementsOf(c.kind);
        // Two slots spare after the component's, and the slots before s0, stay as they were.
        HostSide host(c.slot + static_cast<std::uint32_t>(n) + 2, c.slot, c.counter);
        host.setComponent(HostSide::kComponent, c.kind, c.texts);
        record::setParamText(host.components().entry(HostSide::kComponent), 19, u"77");  // converted, not used
        // A vector of the host's own, not to be used: entry 0 past the last kind would write
        // nothing. Like every host vector here, it lies on read-only pages but for its
        // reference count.
        const ReadOnlyVector decoy({bits(kindCount()), bits(1), bits(2), bits(3), bits(4)});
        // The snapshot is taken after all the parameter texts are set, so any later difference
        // comes from the call itself.
        const auto componentsBefore = host.components().snapshot();
        window->clear();

        EXPECT_EQ(host.call(HostSide::kComponent, decoy.pointer(), false), 1);

        // Built from the case's numbers rather than its texts or the decoy, so using the wrong
        // source shows up in the element image.
        const auto expected = expectedElements(c.kind, c.counter, HostSide::kComponent, vectorOf(c.kind, c.values));
        EXPECT_EQ(elementDifference(host.elementImage(), host.imageWith(c.slot, expected)), "");
        EXPECT_EQ(host.counter(), static_cast<std::uint16_t>(c.counter + n));
        // The host gets back the last slot used, not the next free one: a start at slot 7 with
        // twelve elements ends at 18. The counter likewise ends at the last number given out.
        EXPECT_EQ(host.slot(), static_cast<std::uint16_t>(c.slot + n - 1));
        EXPECT_TRUE(window->messages().empty());
        EXPECT_EQ(decoy.referenceCount(), 1);
        EXPECT_TRUE(host.components().snapshot() == componentsBefore) << "the component array was written";
        EXPECT_EQ(positionControlLabel(), kCallLabel);
        // The call left its own language in the plug-in. Attaching again brings back language 9,
        // so the label check of the next kind cannot pass merely because of this one.
        attach(u"pelmorad.dll", plugin().loadValueLibrary("pelmorad"), 9);
    }
}

namespace {

// An element of a worked example.
struct Row {
    std::uint16_t slot;
    std::uint16_t number;
    element::PinTie pin0;
    element::PinTie pin1;
    double state;
    double position;
};
// A component expanded from `counter` and `slot` into `rows`, among others.
struct Example {
    std::uint16_t kind;
    std::uint16_t counter;
    std::uint16_t slot;
    std::u16string texts;
    std::uint16_t counterAfter;
    std::uint16_t slotAfter;
    std::vector<Row> rows;
};
// clang-format off
const std::vector<Example> kWorkedExamples = {
    {.kind = 0, .counter = 10, .slot = 0, .texts = u"1;5;12;0.5;", .counterAfter = 14, .slotAfter = 3,
     .rows = {{.slot = 0, .number = 11, .pin0 = {11, 1, 0}, .pin1 = {11, 0, 1}, .state = 1.0, .position = 0},
              {.slot = 1, .number = 12, .pin0 = {11, 1, -1}, .pin1 = {12, 0, 2}, .state = 0.0, .position = 0},
              {.slot = 2, .number = 13, .pin0 = {13, 1, 3}, .pin1 = {13, 0, 4}, .state = 1.0, .position = 0},
              {.slot = 3, .number = 14, .pin0 = {13, 1, -1}, .pin1 = {14, 0, 5}, .state = 0.0, .position = 0}}},
    {.kind = 3, .counter = 0, .slot = 5, .texts = u"true;false;true;false;true;false;true;false;0;0;",
     .counterAfter = 8, .slotAfter = 12,
     .rows = {{.slot = 5, .number = 1, .pin0 = {1, 1, 0}, .pin1 = {1, 0, 8}, .state = 1.0, .position = 0},
              {.slot = 12, .number = 8, .pin0 = {8, 1, 7}, .pin1 = {8, 0, 15}, .state = 0.0, .position = 0}}},
    {.kind = 4, .counter = 100, .slot = 7, .texts = u"7;0;0;", .counterAfter = 112, .slotAfter = 18,
     .rows = {{.slot = 7, .number = 101, .pin0 = {101, 1, 12}, .pin1 = {101, 0, 0}, .state = 7, .position = 1},
              {.slot = 18, .number = 112, .pin0 = {101, 0, -1}, .pin1 = {112, 0, 11}, .state = 7, .position = 12}}},
    {.kind = 5, .counter = 100, .slot = 7, .texts = u"2;0;0;", .counterAfter = 112, .slotAfter = 18,
     .rows = {{.slot = 7, .number = 101, .pin0 = {101, 1, 12}, .pin1 = {101, 0, 0}, .state = 2, .position = 1},
              {.slot = 12, .number = 106, .pin0 = {101, 0, -1}, .pin1 = {106, 0, 5}, .state = 2, .position = 6},
              {.slot = 13, .number = 107, .pin0 = {107, 1, 13}, .pin1 = {107, 0, 6}, .state = 2, .position = 1},
              {.slot = 14, .number = 108, .pin0 = {107, 0, -1}, .pin1 = {108, 0, 7}, .state = 2, .position = 2},
              {.slot = 18, .number = 112, .pin0 = {107, 0, -1}, .pin1 = {112, 0, 11}, .state = 2, .position = 6}}},
    {.kind = 6, .counter = 0, .slot = 0, .texts = u"1;0;0;", .counterAfter = 12, .slotAfter = 11,
     .rows = {{.slot = 0, .number = 1, .pin0 = {1, 1, 12}, .pin1 = {1, 0, 0}, .state = 1, .position = 1},
              {.slot = 3, .number = 4, .pin0 = {1, 0, -1}, .pin1 = {4, 0, 3}, .state = 1, .position = 4},
              {.slot = 4, .number = 5, .pin0 = {5, 1, 13}, .pin1 = {5, 0, 4}, .state = 1, .position = 1},
              {.slot = 8, .number = 9, .pin0 = {9, 1, 14}, .pin1 = {9, 0, 8}, .state = 1, .position = 1},
              {.slot = 11, .number = 12, .pin0 = {9, 0, -1}, .pin1 = {12, 0, 11}, .state = 1, .position = 4}}},
    {.kind = 7, .counter = 0, .slot = 0, .texts = u"3;0;0;", .counterAfter = 12, .slotAfter = 11,
     .rows = {{.slot = 9, .number = 10, .pin0 = {10, 1, 15}, .pin1 = {10, 0, 9}, .state = 3, .position = 1},
              {.slot = 11, .number = 12, .pin0 = {10, 0, -1}, .pin1 = {12, 0, 11}, .state = 3, .position = 3}}},
};
// clang-format on

}  // namespace

TEST_F(Expansion, WorkedExamplesOfEachFamily) {
    for (const Example& x : kWorkedExamples) {
        SCOPED_TRACE("kind " + std::to_string(x.kind));
        // One slot more than the last index makes the array exactly long enough, so an expansion
        // that goes one element too far raises instead of passing.
        HostSide host(x.slotAfter + 1, x.slot, x.counter);
        host.setComponent(HostSide::kComponent, x.kind, x.texts);
        EXPECT_EQ(host.call(HostSide::kComponent, 0, false), 1);
        for (const Row& row : x.rows) {
            const auto f = element::readFields(host.elements().entry(row.slot));
            EXPECT_EQ(f.number, row.number) << "slot " << row.slot;
            EXPECT_EQ(f.pins[0], row.pin0) << "slot " << row.slot;
            EXPECT_EQ(f.pins[1], row.pin1) << "slot " << row.slot;
            EXPECT_EQ(f.values[0], bits(row.state)) << "slot " << row.slot;
            // For the changeover and DIL rows the position is 0, so this also checks that
            // values[4] was cleared from the filler pattern.
            EXPECT_EQ(f.values[4], bits(row.position)) << "slot " << row.slot;
        }
        if (x.kind == 0) {  // the three limits of the changeover example, on every contact
            for (std::uint16_t s = 0; s < 4; ++s) {
                const auto f = element::readFields(host.elements().entry(s));
                EXPECT_EQ(f.values[1], bits(5.0));
                EXPECT_EQ(f.values[2], bits(12.0));
                EXPECT_EQ(f.values[3], bits(0.5));
            }
        }
        EXPECT_EQ(host.counter(), x.counterAfter);
        EXPECT_EQ(host.slot(), x.slotAfter);
    }
}

namespace {

// 2^-54 + 2^-106: 1 - x rounds to 1.0 through extended precision, to 1 - 2^-53 in
// double arithmetic.
constexpr std::uint64_t kJustAboveHalfUlp = 0x3C90000000000001ULL;
// A host vector and the kind it expands as (none: it expands as no kind).
struct DispatchCase {
    const char* what;
    std::vector<std::uint64_t> vector;
    std::optional<std::uint16_t> kind;
};
// Entry 0 has to equal a kind number exactly, with no rounding: adding 1 to the bits of the last
// kind's number gives the next double above it, which must already fail. -0.0 compares equal to
// 0.0 and so selects kind 0.
const std::vector<DispatchCase> kDispatchCases = {
    {.what = "the number past the last kind",
     .vector = {bits(kindCount()), bits(1), bits(1), bits(1), bits(1)},
     .kind = std::nullopt},
    {.what = "2.5", .vector = {bits(2.5), bits(1), bits(1), bits(1), bits(1)}, .kind = std::nullopt},
    {.what = "-1.0", .vector = {bits(-1.0), bits(1), bits(1), bits(1), bits(1)}, .kind = std::nullopt},
    {.what = "just above the last kind",
     .vector = {bits(kindCount() - 1.0) + 1, bits(1), bits(1), bits(1)},
     .kind = std::nullopt},
    {.what = "quiet NaN", .vector = {0x7FF8000000000000ULL, bits(1), bits(1), bits(1)}, .kind = std::nullopt},
    {.what = "signalling NaN", .vector = {kSignallingNaN, bits(1), bits(1), bits(1)}, .kind = std::nullopt},
    {.what = "infinity", .vector = {0x7FF0000000000000ULL, bits(1), bits(1), bits(1)}, .kind = std::nullopt},
    {.what = "-0.0 equals 0.0",
     .vector = {bits(-0.0), kJustAboveHalfUlp, 0x7FF4000000000000ULL, 1, bits(1e300)},
     .kind = 0},
    {.what = "signalling NaN position",
     .vector = {bits(1.0), kSignallingNaN, bits(5), bits(-0.0), 0x000FFFFFFFFFFFFFULL},
     .kind = 1},
    {.what = "infinite position", .vector = {bits(2.0), 0xFFF0000000000000ULL, bits(5), bits(0), bits(0)}, .kind = 2},
    {.what = "rotary, exactly four entries",
     .vector = {bits(4.0), kSignallingNaN, 0x7FF0000000000000ULL, bits(-1.7976931348623157e308)},
     .kind = 4},
    {.what = "rotary, fraction position", .vector = {bits(7.0), bits(2.5), bits(1), bits(2), bits(99)}, .kind = 7},
};

}  // namespace

TEST_F(Expansion, HostVectorIsDispatchedByEqualityAndItsValuesPassBitForBit) {
    for (const DispatchCase& c : kDispatchCases) {
        SCOPED_TRACE(c.what);
        // Starting at slot 3 and counter 40 leaves room on both sides, so writes in the wrong
        // place stay inside the array and show in the image comparison.
        const std::uint16_t s0 = 3;
        const std::uint16_t c0 = 40;
        HostSide host(20, s0, c0);
        const ReadOnlyVector vector(c.vector);
        // The component array is not read: an index far beyond it is only copied.
        EXPECT_EQ(host.call(0x1234, vector.pointer(), true), 1);
        if (c.kind) {
            // Built from the same bit patterns as the host's vector, so infinities, denormals and
            // signalling NaNs must come through unchanged; only the state of a changeover's
            // contact B is computed.
            const auto expected = expectedElements(*c.kind, c0, 0x1234, c.vector);
            EXPECT_EQ(elementDifference(host.elementImage(), host.imageWith(s0, expected)), "");
            EXPECT_EQ(host.counter(), static_cast<std::uint16_t>(c0 + expected.size()));
            EXPECT_EQ(host.slot(), static_cast<std::uint16_t>(s0 + expected.size() - 1));
        } else {
            // A vector of no known kind still returns 1 and uses up one element: the Values at s0
            // are cleared, the counter goes from 40 to 41, and the slot stays at s0 because that
            // is the last one used.
            EXPECT_EQ(elementDifference(host.elementImage(), host.imageCleared(host.before(), s0)), "");
            EXPECT_EQ(host.counter(), c0 + 1);
            EXPECT_EQ(host.slot(), s0);
        }
        EXPECT_EQ(vector.referenceCount(), 1);
    }
    // Contact B's state is the extended-precision difference, not the double one.
    HostSide host(4, 0, 0);
    // In double arithmetic the difference would be 1 - 2^-53. Through extended precision it first
    // becomes 1 - 2^-54, a tie between two doubles, which rounds to the even one, 1.0.
    const ReadOnlyVector vector({bits(0.0), kJustAboveHalfUlp, 0, 0, 0});
    ASSERT_EQ(host.call(0, vector.pointer(), true), 1);
    EXPECT_EQ(element::readFields(host.elements().entry(1)).values[0], bits(1.0));
}

TEST_F(Expansion, ErrorsSixAndSevenChangeNothing) {
    struct Case {
        const char* what;
        const char* library;
        bool useGiven;
        bool nullVector;
        std::u16string report;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {.what = "no StrVumToFloat, texts", .library = "pelmorad_no_vumtofloat", .useGiven = false, .nullVector = false,
         .report = report::kNoStrVumToFloatInExpansion},
        {.what = "no StrVumToFloat, host vector", .library = "pelmorad_no_vumtofloat", .useGiven = true,
         .nullVector = false, .report = report::kNoStrVumToFloatInExpansion},
        {.what = "no StrVumToFloat comes before the empty vector", .library = "pelmorad_no_vumtofloat",
         .useGiven = true, .nullVector = true, .report = report::kNoStrVumToFloatInExpansion},
        {.what = "empty host vector", .library = "pelmorad", .useGiven = true, .nullVector = true,
         .report = report::kEmptyVector},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case attaches afresh, which chooses the value library and puts the language back to
        // 9; the label check further down depends on that.
        attach(u"pelmorad.dll", plugin().loadValueLibrary(c.library), 9);
        HostSide host(8, 2, 500);
        host.setComponent(HostSide::kComponent, 0, u"1;5;12;0.5;");
        const ReadOnlyVector vector({bits(0.0), bits(1), bits(2), bits(3), bits(4)});
        // Remembered before the call, as the base for both the count seen during the report and
        // the count that must be restored afterwards.
        const std::int32_t references = vector.referenceCount();
        std::vector<std::int32_t> referencesDuringReport;
        // The count is sampled while the report is being delivered, because after the call the
        // reference has already been dropped again. The handler refers to locals of this round, so
        // it must be removed before the round ends.
        window->setHandler([&](const WindowMessage& m) {
            if (m.message == 1028) referencesDuringReport.push_back(vector.referenceCount());
        });
        window->clear();

        EXPECT_EQ(host.call(HostSide::kComponent, c.nullVector ? 0 : vector.pointer(), c.useGiven), 0);

        // Exactly one report is allowed. With the function missing and the vector empty at once,
        // the missing function is the one named, which fixes the order of the two checks.
        EXPECT_EQ(window->reports(), std::vector<std::u16string>{c.report});
        // The reference on a vector the host passed is held while the report goes out.
        const std::int32_t held = c.nullVector ? references : references + 1;
        EXPECT_EQ(referencesDuringReport, std::vector<std::int32_t>{held});
        EXPECT_TRUE(host.elementImage() == host.before());
        EXPECT_EQ(host.counter(), 500);
        EXPECT_EQ(host.slot(), 2);
        EXPECT_EQ(vector.referenceCount(), references);
        // The label still follows the attach language, so the call gave up before it set its own.
        EXPECT_EQ(positionControlLabel(), kAttachLabel);
        EXPECT_TRUE(lockIsFree());
        window->setHandler(nullptr);
    }
}

TEST_F(Expansion, ParameterTextsAreReadTwiceWhenTheyHoldANumber) {
    HostSide host(4, 0, 0);
    // Sixteen units and no NUL in entry 1: the value is its own, not run on into entry 2.
    host.setComponent(HostSide::kComponent, 0, u"1;1111111111111111;9;abc;");
    // Reset just before the call, so that only the conversions made by the expansion are counted.
    value_text_calls::reset();
    ASSERT_EQ(host.call(HostSide::kComponent, 0, false), 1);
    // Three texts with a number (two calls each), seventeen without (one call each).
    EXPECT_EQ(value_text_calls::strVumToFloat(), 3u * 2 + 17);
    // "abc" stands for 0. The sixteen-digit number is below 2^53, so a double holds it exactly and
    // any digit taken from the next text would change it.
    const auto expected = expectedElements(0, 0, HostSide::kComponent, vectorOf(0, {1, 1111111111111111.0, 9, 0}));
    EXPECT_EQ(elementDifference(host.elementImage(), host.imageWith(0, expected)), "");

    // With the host's vector the texts are not read at all.
    HostSide given(4, 0, 0);
    const ReadOnlyVector vector({bits(0.0), bits(1), bits(2), bits(3), bits(4)});
    value_text_calls::reset();
    ASSERT_EQ(given.call(HostSide::kComponent, vector.pointer(), true), 1);
    EXPECT_EQ(value_text_calls::strVumToFloat(), 0u);
}

TEST_F(Expansion, AnArrayOfExactlyTheElementsFitsAndOneFewerRaisesAtTheLast) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Kept in 16 bits like the host's own variables; the counter and slot checks below are
        // made modulo 65536.
        const auto n = static_cast<std::uint16_t>(elementsOf(c.kind));
        const auto expected = expectedElements(c.kind, c.counter, HostSide::kComponent, vectorOf(c.kind, c.values));

        // The last element goes into the last slot of the array, so a bounds check that is one too
        // strict would raise here.
        HostSide fits(c.slot + n, c.slot, c.counter);
        fits.setComponent(HostSide::kComponent, c.kind, c.texts);
        EXPECT_EQ(fits.call(HostSide::kComponent, 0, false), 1);
        EXPECT_EQ(elementDifference(fits.elementImage(), fits.imageWith(c.slot, expected)), "");

        HostSide tooShort(c.slot + n - 1, c.slot, c.counter);
        tooShort.setComponent(HostSide::kComponent, c.kind, c.texts);
        // Passed but not used, since the flag is off. It is there to show that the reference taken
        // on it is dropped when the call raises.
        const ReadOnlyVector vector({bits(0.0)});
        EXPECT_EQ(tooShort.callRaising(HostSide::kComponent, vector.pointer(), false), kRangeError);
        // Every element but the last is expected whole: the call writes as it goes and takes
        // nothing back when it raises.
        const std::vector<element::Fields> complete(expected.begin(), expected.end() - 1);
        EXPECT_EQ(elementDifference(tooShort.elementImage(), tooShort.imageWith(c.slot, complete)), "");
        // The counter includes the element that found no slot, because it moves on before the slot
        // is checked. The slot variable keeps its entry value.
        EXPECT_EQ(tooShort.counter(), static_cast<std::uint16_t>(c.counter + n));
        EXPECT_EQ(tooShort.slot(), c.slot);
        EXPECT_EQ(vector.referenceCount(), 1);
    }
    EXPECT_TRUE(lockIsFree());
}

// A call that raises, and what it leaves behind in the host's memory.
struct StoppedExpansion {
    const char* what;
    std::uint16_t kind = 4;
    std::uint16_t counter = 0;
    std::uint16_t slot = 0;
    std::uint32_t elementCount = 12;
    std::uint32_t componentIndex = HostSide::kComponent;
    // When set, it is passed with the flag on and its entries are the expected values; otherwise
    // the texts "5;12;2;" are used and a decoy vector is passed with the flag off.
    std::optional<std::vector<std::uint64_t>> given = std::nullopt;  // the host's vector, when used
    std::uint32_t code = kRangeError;
    std::size_t complete = 0;                           // elements written whole
    std::optional<std::size_t> partial = std::nullopt;  // the next element: all but its Values, and this many of those
    bool nextCleared = false;                           // the next slot's Values cleared, nothing else
    std::uint16_t counterAfter = 0;
    bool languageSet = true;
};

class StoppedExpansions : public Expansion {
protected:
    void expectLeftBehind(const StoppedExpansion& c) {
        HostSide host(c.elementCount, c.slot, c.counter);
        host.setComponent(HostSide::kComponent, c.kind, u"5;12;2;");
        // Declared before the call and checked after it, so every way of stopping must also give
        // back the reference, whether the vector was used or not.
        const ReadOnlyVector vector(c.given.value_or(std::vector<std::uint64_t>{bits(8.0)}));

        EXPECT_EQ(host.callRaising(c.componentIndex, vector.pointer(), c.given.has_value()), c.code);

        const auto p = c.given.value_or(vectorOf(c.kind, {5, 12, 2}));
        // This is the list for a call that had run to its end, even if the vector is too short for
        // one; the lines below cut it down to what the raise left.
        const auto all = expectedElements(c.kind, c.counter, c.componentIndex, p);
        std::vector<element::Fields> written(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.complete));
        if (c.partial) {
            // The element being written when an entry was missing has its other fields complete.
            // Its Values were cleared first and filled in order, so with `partial` 3 the first
            // three are set and the rest are zero.
            element::Fields inProgress = all[c.complete];
            std::fill(std::begin(inProgress.values) + static_cast<std::ptrdiff_t>(*c.partial),
                      std::end(inProgress.values), 0);
            written.push_back(inProgress);
        }
        auto expected = host.imageWith(c.slot, written);
        // Applied on top of the complete elements, to the slot right after them. The filler in the
        // other fields of that slot has to survive, since only its Values were cleared before the
        // raise.
        if (c.nextCleared) expected = host.imageCleared(expected, static_cast<std::uint16_t>(c.slot + c.complete));
        EXPECT_EQ(elementDifference(host.elementImage(), expected), "");
        EXPECT_EQ(host.counter(), c.counterAfter);
        EXPECT_EQ(host.slot(), c.slot) << "the host's slot is written back only on success";
        // A component index out of range stops the call before its language is set; the other
        // cases get past that point, so the call's label shows.
        EXPECT_EQ(positionControlLabel(), c.languageSet ? kCallLabel : kAttachLabel);
        EXPECT_EQ(vector.referenceCount(), 1);
        EXPECT_TRUE(lockIsFree());
        EXPECT_TRUE(window->messages().empty());
    }
};

// The first slot is checked and cleared before the counter moves: a slot beyond the array leaves
// 100, while a counter already at 65535 leaves cleared Values behind. For later elements the slot
// and counter advance first, so with room for three elements the counter reads 104 although only
// 101 to 103 were written.
TEST_F(StoppedExpansions, RangeAndOverflowErrorsLeaveWhatWasWrittenBeforeThem) {
    // Both vectors are complete, so in the cases that use them the overflow of the counter or the
    // slot is the only reason to stop.
    const auto rotary = vectorOf(4, {5, 12, 2});
    const auto changeover = vectorOf(0, {1, 5, 12, 0.5});
    // clang-format off
    const std::vector<StoppedExpansion> cases = {
        {.what = "rotary with room for three", .counter = 100, .slot = 7, .elementCount = 10, .complete = 3,
         .counterAfter = 104},
        {.what = "host's slot beyond the array", .counter = 100, .slot = 7, .elementCount = 7, .counterAfter = 100},
        {.what = "component beyond the array", .counter = 100, .componentIndex = 3, .counterAfter = 100,
         .languageSet = false},
        {.what = "host vector without entries", .counter = 100, .given = std::vector<std::uint64_t>{},
         .nextCleared = true, .counterAfter = 101},
        {.what = "changeover vector missing Max. current", .kind = 0, .slot = 1, .elementCount = 8,
         .given = vectorOf(0, {1, 5, 12}), .partial = 3, .counterAfter = 1},
        {.what = "changeover vector with no Position", .kind = 1, .slot = 1, .elementCount = 8,
         .given = vectorOf(1, {}), .partial = 0, .counterAfter = 1},
        {.what = "DIL vector missing Max. voltage", .kind = 3, .elementCount = 8,
         .given = vectorOf(3, {1, 0, 1, 0, 1, 0, 1, 0}), .partial = 2, .counterAfter = 1},
        {.what = "rotary vector missing Max. current", .kind = 5, .given = vectorOf(5, {3, 12}), .partial = 3,
         .counterAfter = 1},
        {.what = "counter at 65535 on entry", .counter = 65535, .given = rotary, .code = kOverflowError,
         .nextCleared = true, .counterAfter = 65535},
        {.what = "counter passing 65535", .kind = 0, .counter = 65533, .elementCount = 4, .given = changeover,
         .code = kOverflowError, .complete = 2, .counterAfter = 65535},
        {.what = "slot passing 65535", .kind = 0, .counter = 10, .slot = 65534, .elementCount = 65536,
         .given = changeover, .code = kOverflowError, .complete = 2, .counterAfter = 12},
        {.what = "slot passing 65535 in an array that goes on", .kind = 0, .counter = 10, .slot = 65534,
         .elementCount = 65540, .given = changeover, .code = kOverflowError, .complete = 2, .counterAfter = 12},
    };
    // clang-format on
    for (const StoppedExpansion& c : cases) {
        SCOPED_TRACE(c.what);
        // In the missing-entry cases the count of Values set tells which read raised. A DIL vector
        // with states only gives `partial` 2: the state and the constant kNoUntil are stored, then
        // entry 9 is missing.
        expectLeftBehind(c);
        // Puts language 9 back after each case; the one case that must still show the attach label
        // would otherwise find the label of the case before it.
        attach(u"pelmorad.dll", plugin().loadValueLibrary("pelmorad"), 9);
    }
}

TEST_F(Expansion, ANullElementArrayRaisesBeforeAnythingIsWritten) {
    HostSide host(1, 0, 9);
    host.setComponent(HostSide::kComponent, 4, u"1;0;0;");
    // The host's variable itself is set to null, as for a dynamic array with no elements. The call
    // has to treat that as an index out of range, not read through it.
    host.elements().setVariable(nullptr);
    EXPECT_EQ(host.callRaising(HostSide::kComponent, 0, false), kRangeError);
    // The counter keeps its entry value of 9, so the array is checked before the first number is
    // given out.
    EXPECT_EQ(host.counter(), 9);
    EXPECT_EQ(host.slot(), 0);
    EXPECT_TRUE(lockIsFree());
}

// Four threads expand from one vector at the same time. An increment or decrement that is not
// atomic can lose an update, and the final count then differs from the start.
TEST_F(Expansion, ReferencesOnASharedVectorBalanceAcrossThreads) {
    // The host's runtime shares the array between threads; every call takes and drops its
    // reference outside the lock, so the count must be changed atomically.
    const ReadOnlyVector vector({bits(6.0), bits(2), bits(3), bits(4)});
    // The 4 * 150 = 600 calls each take and drop one reference, so even if every increment were
    // lost the count would stay above zero.
    vector.setReferenceCount(1000);
    constexpr int kThreads = 4;
    constexpr int kCalls = 150;
    // Each thread adds only to its own element, so these counters need no lock; they are read
    // after every thread has returned.
    std::vector<int> succeeded(kThreads, 0);
    std::vector<std::unique_ptr<BedThread>> threads;
    for (int t = 0; t < kThreads; ++t) threads.push_back(std::make_unique<BedThread>("caller"));
    for (int t = 0; t < kThreads; ++t) {
        threads[t]->hand([&, t] {
            // Every thread has its own components, elements, slot and counter; only the vector is
            // shared, so a wrong count can come from nowhere else.
            HostSide host(12, 0, 0);
            for (int i = 0; i < kCalls; ++i) {
                // Each call leaves the slot at 11. Without this reset the second call would start
                // there and run past the twelve-slot array.
                host.setSlotAndCounter(0, 0);
                // Adds the result byte, 1 on success, so the total must come to kCalls. The
                // component index 0 is only copied, because the host's vector replaces the texts.
                succeeded[t] += host.call(0, vector.pointer(), true);
            }
        });
    }
    for (auto& thread : threads) ASSERT_TRUE(thread->returned(std::chrono::minutes(2))) << "a deadlock";
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(succeeded[t], kCalls);
    EXPECT_EQ(vector.referenceCount(), 1000);
}

// Only the sign seen when the reference is taken may decide whether a vector is constant; the two
// halves of the test hold the plug-in to that from both sides.
TEST_F(Expansion, AConstantVectorIsNotCountedAndAFullCountComesBackUnchanged) {
    // A Pascal runtime marks its constant arrays with the count -1 and never counts them;
    // such a constant may lie in read-only memory, where an increment faults.
    for (const bool useGiven : {true, false}) {
        SCOPED_TRACE(useGiven ? "the host's vector used" : "the vector built from the texts");
        const ReadOnlyVector constant({bits(4.0), bits(3), bits(0), bits(0)}, -1);
        HostSide host(12, 0, 0);
        host.setComponent(HostSide::kComponent, 4, u"3;0;0;");
        // An empty optional means that nothing was raised. The count is checked with the flag on
        // and off, because a passed vector is otherwise counted in both cases.
        EXPECT_EQ(host.callRaising(HostSide::kComponent, constant.pointer(), useGiven), std::nullopt);
        EXPECT_EQ(host.counter(), 12);
        EXPECT_EQ(constant.referenceCount(), -1);
    }
    // The largest count is counted: it passes through the negative numbers and back.
    const ReadOnlyVector vector({bits(4.0), bits(3), bits(0), bits(0)});
    // One more than INT32_MAX wraps to INT32_MIN. If the release skipped every negative count as a
    // constant, the count would stay there instead of coming back.
    vector.setReferenceCount(INT32_MAX);
    HostSide host(12, 0, 0);
    EXPECT_EQ(host.call(HostSide::kComponent, vector.pointer(), true), 1);
    EXPECT_EQ(vector.referenceCount(), INT32_MAX);
}

TEST_F(Expansion, TheReferenceIsTakenBeforeTheLockAndTheCallWaitsForIt) {
    const ReadOnlyVector vector({bits(4.0), bits(1), bits(0), bits(0)});
    // The vector, the host side and the result are declared before the thread object, so they are
    // destroyed after it and outlive the task that refers to them.
    HostSide host(12, 0, 0);
    std::uint8_t result = 0;
    BedThread caller("caller");
    {
        // Holds the plug-in's lock for this block only. The call must get through after the
        // closing brace, so the wait for its return stands outside.
        const LockHolder holder;
        caller.hand([&] { result = host.call(0, vector.pointer(), true); });
        caller.takesUp();
        const auto deadline = std::chrono::steady_clock::now() + kGetInTime;
        // Polls until the count leaves 1 or the time runs out; the check that follows then tells
        // the two apart.
        while (vector.referenceCount() == 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(vector.referenceCount(), 2) << "no reference taken while the call waits for the lock";
        // The counter and the elements are untouched while the reference is already held, so the
        // call really is waiting for the lock and has not run ahead.
        EXPECT_EQ(host.counter(), 0);
        EXPECT_TRUE(host.elementImage() == host.before());
    }
    ASSERT_TRUE(caller.returned(kGetInTime)) << "the call did not get the lock";
    EXPECT_EQ(result, 1);
    // The reference taken before the wait is dropped by the time the call returns, and the counter
    // shows that all twelve elements were then made.
    EXPECT_EQ(vector.referenceCount(), 1);
    EXPECT_EQ(host.counter(), 12);
}

TEST(CalCompo, ReadsNoneOfItsArguments) {
    // Every slot points at a page that may not be read.
    const GuardedBlock block(16);
    // The first address past the 16-byte block, where the guarded page begins. Any argument read
    // as a pointer would fault there.
    const Slot noAccess = block.address() + 16;
    const auto& api = plugin().api();
    EXPECT_EQ(
        api.CalCompo(noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess,
                     noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess,
                     noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess, noAccess),
        1);
    // Null arguments give the same 1, so the result does not depend on what is passed.
    EXPECT_EQ(api.CalCompo(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), 1);
}
