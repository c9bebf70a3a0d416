// InitParCompo with any component record, host vector, slot, counter and array sizes.
// The expansion is replayed here step by step on a copy of the host's element array, with
// the same range and overflow checks at the same points, and the copy, the counter, the
// slot, the result, the error and the reports are compared with what the call left. The
// host's vector and component array are never written and the vector's reference count
// comes back to its value on entry.
#include <bit>
#include <cmath>
#include <cstring>

#include "fuzz/harness.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/report_texts.h"

using namespace fuzz;

namespace {

// The values of an element start at byte 72 and run to its end: 72 + 10 * 8 = 152, so ten doubles
// fit, indexes 0 to 9.
constexpr std::size_t kElement = 152;
constexpr std::uint32_t kTag = 0x2E808424;

// Thrown where the call is expected to raise `code`. What the replay wrote before the throw stays
// in the copy, so a half-finished expansion is compared byte for byte too.
struct Raised {
    std::uint32_t code;
};

// Works on the bits so that a signalling NaN is never loaded as a number. 0x7FF4000000000001 has a
// full exponent and a nonzero fraction and counts; 0x7FF0000000000000 is an infinity and does not.
bool isNaN(std::uint64_t bits) {
    return (bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (bits & 0x000FFFFFFFFFFFFFULL) != 0;
}

std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

// An extended value stored as double: rounded to the nearest, which is an infinity from
// halfway past the largest double on.
double narrowed(long double value) { return static_cast<double>(value); }

// The host's element array as the call should leave it.
class Replay {
public:
    // `elements` is held by reference and written in place, while slot and counter are the
    // replay's own copies. `count` is the number of elements the host declares, which may be
    // smaller than the number the bytes have room for.
    Replay(std::vector<std::byte>& elements, std::uint32_t count, std::uint16_t slot, std::uint16_t counter,
           std::uint16_t component, std::function<std::uint64_t(std::uint32_t)> ptpa)
        : elements_(elements),
          count_(count),
          slot_(slot),
          counter_(counter),
          component_(component),
          ptpa_(std::move(ptpa)) {}

    // Clearing comes first, so a slot out of range raises with the counter still unmoved. With a
    // counter of 65535 the slot's values are already zeroed when the overflow is raised.
    void start() {
        clear();
        counter_ = next(counter_);
    }
    // The order decides what an error leaves behind: slot 65535 overflows before the counter
    // moves, whereas a new slot at or past the count raises the range error only after the counter
    // has advanced.
    void nextElement() {
        slot_ = next(slot_);
        counter_ = next(counter_);
        clear();
    }
    std::uint64_t entry(std::uint32_t i) const { return ptpa_(i); }

    // Writes the fields that do not depend on the pin or value. Bytes that neither this, pin() nor
    // clear() touches, such as 6 and 7 or 48 to 71, keep the host's fill, so the final comparison
    // also shows a stray write there. The pointer belongs to the current slot: fetch it again
    // after nextElement().
    std::byte* element(std::uint16_t type) {
        std::byte* e = at(slot_);
        hostsim::write<std::uint32_t>(e, 0, kTag);
        hostsim::write<std::uint16_t>(e, 4, type);
        hostsim::write<std::uint32_t>(e, 8, component_);
        hostsim::write<std::uint32_t>(e, 12, 0);
        hostsim::write<std::uint16_t>(e, 16, counter_);
        hostsim::write<std::uint16_t>(e, 18, 2);
        hostsim::write<std::uint32_t>(e, 24, kTag);
        hostsim::write<std::uint32_t>(e, 36, kTag);
        return e;
    }
    // `which` is 0 or 1. The numbers and flags lie 12 bytes apart (28 and 30, then 40 and 42), but
    // the two points are adjacent words at 44 and 46.
    static void pin(std::byte* e, int which, std::uint16_t number, std::uint8_t flag, std::int16_t point) {
        hostsim::write<std::uint16_t>(e, 28 + which * 12, number);
        hostsim::write<std::uint8_t>(e, 30 + which * 12, flag);
        hostsim::write<std::int16_t>(e, 44 + which * 2, point);
    }
    // Takes raw bits, not a double, so that a NaN from the host's vector reaches the element with
    // its payload unchanged.
    static void value(std::byte* e, int index, std::uint64_t bits) {
        hostsim::write<std::uint64_t>(e, 72 + index * 8, bits);
    }

    [[nodiscard]] std::uint16_t counter() const { return counter_; }
    [[nodiscard]] std::uint16_t slot() const { return slot_; }

private:
    // 65534 still becomes 65535; only the step past 65535 raises, where plain 16-bit arithmetic
    // would wrap to 0.
    static std::uint16_t next(std::uint16_t v) {
        if (v == 65535) throw Raised{hostsim::kOverflowError};
        return static_cast<std::uint16_t>(v + 1);
    }
    // Checks against the declared count, not the size of the buffer: with 10 elements allocated
    // and a count of 3, slot 3 raises. The copy is a snapshot with 8 bytes ahead of the first
    // element, so slot 2 starts at 8 + 2 * 152 = 312.
    std::byte* at(std::uint16_t slot) {
        if (slot >= count_) throw Raised{hostsim::kRangeError};
        return elements_.data() + 8 + static_cast<std::size_t>(slot) * kElement;
    }
    // Zeroes the ten values. Going through at() makes this the range check of a new slot, so
    // element() cannot raise once start() or nextElement() has succeeded.
    void clear() { std::memset(at(slot_) + 72, 0, 80); }

    std::vector<std::byte>& elements_;
    std::uint32_t count_;
    std::uint16_t slot_;
    std::uint16_t counter_;
    std::uint16_t component_;
    std::function<std::uint64_t(std::uint32_t)> ptpa_;
};

// A NaN keeps its sign and payload and only gains the quiet bit: 0x7FF4000000000001 becomes
// 0x7FFC000000000001. Other values are subtracted in long double and rounded once to double, so
// 0.25 gives 0.75.
std::uint64_t oneMinus(std::uint64_t x) {
    if (isNaN(x)) return x | 0x0008000000000000ULL;
    return bitsOf(narrowed(1.0L - static_cast<long double>(std::bit_cast<double>(x))));
}

// Written as value 1 of DIL and rotary elements; a changeover element takes that value from entry
// 2 of the vector instead.
constexpr double kNoUntil = 1.0e37;

// A changeover switch: two elements a pole.
void expandChangeover(Replay& r, const hostsim::ExpectedKind& kind) {
    // With a host counter of 10, start() makes it 11, so pole 0 uses a = 11 and b = 12 and pole 1
    // uses 13 and 14. The points advance by three a pole: 0, 1, 2, then 3, 4, 5.
    for (int p = 0; p < kind.poles; ++p) {
        if (p > 0) r.nextElement();
        const std::uint16_t a = r.counter();
        std::byte* e = r.element(11);
        Replay::pin(e, 0, a, 1, static_cast<std::int16_t>(3 * p));
        Replay::pin(e, 1, a, 0, static_cast<std::int16_t>(3 * p + 1));
        // Entries are read one at a time between the writes. A given vector of 3 entries raises at
        // entry 3, with the pins and values 0 and 1 already in the element.
        for (int v = 0; v < 4; ++v) Replay::value(e, v, r.entry(static_cast<std::uint32_t>(v + 1)));
        r.nextElement();
        const std::uint16_t b = r.counter();
        e = r.element(11);
        // The first pin repeats the number `a` of the pole's first element, which ties the two
        // together, and has -1 in place of a point of its own.
        Replay::pin(e, 0, a, 1, -1);
        Replay::pin(e, 1, b, 0, static_cast<std::int16_t>(3 * p + 2));
        Replay::value(e, 0, oneMinus(r.entry(1)));
        for (int v = 1; v < 4; ++v) Replay::value(e, v, r.entry(static_cast<std::uint32_t>(v + 1)));
    }
}

// A DIL switch: an element a contact, the two limits after the states.
void expandDil(Replay& r, const hostsim::ExpectedKind& kind) {
    const int contacts = kind.contacts;
    // With 4 contacts, contact 1 gets points 0 and 4 and contact 4 gets points 3 and 7. The states
    // are entries 1 to 4 and the limits entries 5 and 6, read again for each contact, so a vector
    // too short for the limits already raises in the first element.
    for (int k = 1; k <= contacts; ++k) {
        if (k > 1) r.nextElement();
        const std::uint16_t n = r.counter();
        std::byte* e = r.element(11);
        Replay::pin(e, 0, n, 1, static_cast<std::int16_t>(k - 1));
        Replay::pin(e, 1, n, 0, static_cast<std::int16_t>(k - 1 + contacts));
        Replay::value(e, 0, r.entry(static_cast<std::uint32_t>(k)));
        Replay::value(e, 1, bitsOf(kNoUntil));
        Replay::value(e, 2, r.entry(static_cast<std::uint32_t>(contacts + 1)));
        Replay::value(e, 3, r.entry(static_cast<std::uint32_t>(contacts + 2)));
    }
}

// A rotary switch: an element a position of each circuit.
void expandRotary(Replay& r, const hostsim::ExpectedKind& kind) {
    const int circuits = kind.circuits;
    const int positions = kind.positions;
    for (int c = 0; c < circuits; ++c) {
        for (int p = 1; p <= positions; ++p) {
            // The very first element was prepared by start(); stepping here as well would skip a
            // slot and a counter value.
            if (c > 0 || p > 1) r.nextElement();
            const std::uint16_t n = r.counter();
            std::byte* e = r.element(30000);
            if (p == 1) {
                Replay::pin(e, 0, n, 1, static_cast<std::int16_t>(12 + c));
            } else {
                // Later positions refer back to the number of their circuit's first element: if
                // position 1 had counter 21, position 3 has 23 and writes 23 - 2 = 21. This relies
                // on the counter rising by exactly one per position.
                Replay::pin(e, 0, static_cast<std::uint16_t>(n - (p - 1)), 0, -1);
            }
            // These points run on across circuits: with 4 positions, circuit 1 at position 2 gets
            // 1 * 4 + 2 - 1 = 5.
            Replay::pin(e, 1, n, 0, static_cast<std::int16_t>(c * positions + p - 1));
            Replay::value(e, 0, r.entry(1));
            Replay::value(e, 1, bitsOf(kNoUntil));
            Replay::value(e, 2, r.entry(2));
            Replay::value(e, 3, r.entry(3));
            Replay::value(e, 4, bitsOf(p));
        }
    }
}

void expandKind(Replay& r, const hostsim::ExpectedKind& kind) {
    switch (kind.family) {
        case hostsim::Family::Changeover:
            expandChangeover(r, kind);
            break;
        case hostsim::Family::Dil:
            expandDil(r, kind);
            break;
        case hostsim::Family::Rotary:
            expandRotary(r, kind);
            break;
    }
}

// Three draws in four take a listed text. The last one fills 16 units, the most that builtVector()
// reads from a field, and random texts stop at the same length.
std::u16string anyParamText(FuzzedDataProvider& data) {
    static const std::array<std::u16string, 14> kTexts = {
        u"0", u"1",    u"5",     u"12",  u"0.5",   u"-3",    u"1k",
        u"",  u"true", u"false", u"abc", u"1e400", u"2,5 V", u"1234567890123456"};
    if (data.ConsumeIntegralInRange<int>(0, 3) > 0) return data.PickValueInArray(kTexts);
    std::u16string text;
    const auto length = data.ConsumeIntegralInRange<std::size_t>(0, 16);
    for (std::size_t i = 0; i < length; ++i) text += static_cast<char16_t>(data.ConsumeIntegralInRange<int>(32, 127));
    return text;
}

// Half of the draws are whole numbers. For entry 0 these run from 0 to one past the number of
// kinds, so that known kinds come up often; the others yield signalling NaNs, arbitrary bits and
// halves from -0.5 to 6.5.
std::uint64_t anyEntry(FuzzedDataProvider& data, bool isKind) {
    switch (data.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            return 0x7FF4000000000000ULL | data.ConsumeIntegralInRange<std::uint64_t>(1, 0xFFFF);  // signalling NaN
        case 1:
            return data.ConsumeIntegral<std::uint64_t>();
        case 2:
            return bitsOf(data.ConsumeIntegralInRange<int>(-1, 13) * 0.5);
        default:
            return bitsOf(static_cast<double>(data.ConsumeIntegralInRange<int>(
                isKind ? 0 : -2, isKind ? static_cast<int>(hostsim::kindCount()) + 1 : 20)));
    }
}

// What the input says, drawn in this order before the host memory's contents.
struct Input {
    bool lacksStrVumToFloat = false;
    std::uint8_t useGiven = 0;
    int vectorForm = 0;  // 5: null, else up to 24 entries
    std::uint32_t vectorEntries = 0;
    std::int32_t referenceCount = 0;
    std::uint32_t componentEntries = 0;
    std::uint16_t componentIndex = 0;
    // The entries are what is allocated, the count what the host declares; the count never exceeds
    // the entries.
    std::uint32_t elementEntries = 0;
    std::uint32_t elementCount = 0;
    std::uint16_t slot = 0;
    std::uint16_t counter = 0;
    std::uint16_t language = 0;
    std::uint16_t earlierLanguage = 0;
    std::uint8_t elementFill = 0;
    WindowAnswer answer = WindowAnswer::Buffer;
    std::size_t slotOffset = 0;  // unaligned host words too
    std::size_t counterOffset = 0;
};

// The draws share one stream, so adding, removing or reordering one changes what the stored inputs
// mean.
Input drawInput(FuzzedDataProvider& data) {
    Input in;
    in.lacksStrVumToFloat = data.ConsumeIntegralInRange<int>(0, 15) == 15;
    in.useGiven = data.ConsumeIntegral<std::uint8_t>();
    in.vectorForm = data.ConsumeIntegralInRange<int>(0, 5);
    in.vectorEntries = in.vectorForm == 5 ? 0u : data.ConsumeIntegralInRange<std::uint32_t>(0, 24);
    in.referenceCount = data.ConsumeIntegral<std::int32_t>();
    in.componentEntries = data.ConsumeIntegralInRange<std::uint32_t>(0, 3);
    in.componentIndex = data.ConsumeIntegralInRange<std::uint16_t>(0, 4);
    // Slot 65535 can only be in range with a count of at least 65536, hence 65540 entries. At 152
    // bytes each that is nearly ten megabytes, so only one value in 256 asks for it.
    const bool bigArray = data.ConsumeIntegralInRange<int>(0, 255) == 255;  // slots near 65535
    in.elementEntries = bigArray ? 65540u : data.ConsumeIntegralInRange<std::uint32_t>(0, 40);
    in.elementCount = data.ConsumeIntegralInRange<std::uint32_t>(0, in.elementEntries);
    in.slot = bigArray ? static_cast<std::uint16_t>(65500 + data.ConsumeIntegralInRange<int>(0, 35))
                       : data.ConsumeIntegralInRange<std::uint16_t>(0, 42);
    // Half of the counters lie from 65520 to 65535, so the overflow can strike at different
    // depths: 65535 raises in start(), while 65530 survives start() and four further elements.
    in.counter = data.ConsumeBool() ? data.ConsumeIntegral<std::uint16_t>()
                                    : static_cast<std::uint16_t>(65535 - data.ConsumeIntegral<std::uint8_t>() % 16);
    in.language = anyLanguage(data);
    in.earlierLanguage = anyLanguage(data);
    in.elementFill = data.ConsumeIntegral<std::uint8_t>();
    in.answer = anyWindowAnswer(data);
    in.slotOffset = data.ConsumeIntegralInRange<std::size_t>(0, 1);
    in.counterOffset = data.ConsumeIntegralInRange<std::size_t>(0, 1);
    return in;
}

// The host's vector, component array, element array, slot and counter, filled from the
// rest of the data.
struct HostMemory {
    // Members are initialised in declaration order, so both blocks must stay declared before the
    // pointers into them. Each block ends right after its two-byte word, also with an offset of 1,
    // so an access past the word leaves the block.
    HostMemory(FuzzedDataProvider& data, const Input& in)
        : vector(8, in.vectorEntries),
          components(hostsim::record::kSize, in.componentEntries),
          elements(kElement, in.elementEntries),
          slotBlock(2 + in.slotOffset),
          counterBlock(2 + in.counterOffset),
          slot(slotBlock.data() + in.slotOffset),
          counter(counterBlock.data() + in.counterOffset) {
        if (in.vectorForm == 5) vector.setVariable(nullptr);
        vector.setReferenceCount(in.referenceCount);
        for (std::uint32_t i = 0; i < in.vectorEntries; ++i)
            hostsim::write<std::uint64_t>(vector.entry(i), 0, anyEntry(data, i == 0));
        for (std::uint32_t i = 0; i < in.componentEntries; ++i) {
            // The filler makes the parts of the record other than kind and texts nonzero, so a
            // read from the wrong place does not pass for an empty field.
            std::memset(components.entry(i), 0x5C, hostsim::record::kSize);
            const auto kind = anyKind<std::uint16_t>(data);
            hostsim::write<std::uint16_t>(components.entry(i), hostsim::record::kKind, kind);
            for (std::size_t t = 0; t < 20; ++t)
                hostsim::record::setParamText(components.entry(i), t, anyParamText(data));
        }
        std::memset(elements.first(), in.elementFill, static_cast<std::size_t>(in.elementEntries) * kElement);
        // Elements past the count remain real memory, so a write there shows up as a difference in
        // the comparison.
        elements.setCount(in.elementCount);
        hostsim::write<std::uint16_t>(slot, 0, in.slot);
        hostsim::write<std::uint16_t>(counter, 0, in.counter);
    }

    hostsim::HostArray vector;
    hostsim::HostArray components;
    hostsim::HostArray elements;
    hostsim::GuardedBlock slotBlock;
    hostsim::GuardedBlock counterBlock;
    std::byte* slot;
    std::byte* counter;
};

// What the call should have done.
struct Wanted {
    // Empty when the call should return normally. The result is compared only in that case, but
    // slot, counter and language are compared after an error as well.
    std::optional<std::uint32_t> error{};
    std::uint8_t result = 0;
    std::u16string report{};
    std::uint16_t slot = 0;
    std::uint16_t counter = 0;
    std::uint16_t language = 0;
};

// The vector built from the record's kind and its twenty texts read by StrVumToFloat.
std::array<std::uint64_t, 21> builtVector(const std::byte* record) {
    std::array<std::uint64_t, 21> built{};
    built[0] = bitsOf(hostsim::read<std::uint16_t>(record, hostsim::record::kKind));
    for (std::size_t t = 0; t < 20; ++t) {
        // One unit more than the field holds, zeroed, so that a text filling all 16 units still
        // ends in a NUL.
        char16_t text[17] = {};
        for (std::size_t u = 0; u < 16; ++u) {
            text[u] = hostsim::read<char16_t>(record, hostsim::record::kParamTexts + t * 32 + u * 2);
            if (text[u] == u'\0') break;
        }
        const long double value = session().strVumToFloat(text);
        // A text that StrVumToFloat reads as NaN counts as 0, so a built vector never holds a NaN.
        built[t + 1] = std::isnan(value) ? 0 : bitsOf(narrowed(value));
    }
    return built;
}

// Replays the expansion on `expected`, the host's element array as it was, from the
// vector the entries come from.
void replayExpansion(const Input& in, Wanted& wanted, std::vector<std::byte>& expected,
                     const std::function<std::uint64_t(std::uint32_t)>& ptpa) {
    Replay replay(expected, in.elementCount, in.slot, in.counter, in.componentIndex, ptpa);
    try {
        // Runs before entry 0 is read, so a bad slot outranks an empty vector; the latter raises
        // with the values cleared and the counter advanced.
        replay.start();
        const double kind = std::bit_cast<double>(replay.entry(0));
        for (const hostsim::ExpectedKind& k : hostsim::expectedKinds()) {
            // A kind that matches nothing is no error: the result is still 1, the slot stays, the
            // counter is one higher and the values at the slot are zeroed.
            if (!isNaN(replay.entry(0)) && kind == k.kind) expandKind(replay, k);
        }
        // Set only when the expansion completes. After an error the expected slot is still the one
        // on entry, whereas the counter keeps the steps taken so far.
        wanted.slot = replay.slot();
        wanted.result = 1;
    } catch (const Raised&) {
        wanted.counter = replay.counter();
        throw;
    }
    wanted.counter = replay.counter();
}

Wanted wantedOf(const Input& in, const std::vector<std::byte>& vectorBefore,
                const std::vector<std::byte>& componentsBefore, std::vector<std::byte>& expected) {
    // The starting values describe a call that returns early with a report: result 0, nothing
    // moved and the earlier language still stored.
    Wanted wanted{.slot = in.slot, .counter = in.counter, .language = in.earlierLanguage};
    if (in.lacksStrVumToFloat) {
        wanted.report = hostsim::report::kNoStrVumToFloatInExpansion;
        return wanted;
    }
    if (in.useGiven != 0 && in.vectorForm == 5) {
        wanted.report = hostsim::report::kEmptyVector;
        return wanted;
    }
    std::array<std::uint64_t, 21> built{};
    std::function<std::uint64_t(std::uint32_t)> ptpa;
    if (in.useGiven != 0) {
        ptpa = [&](std::uint32_t i) {
            if (i >= in.vectorEntries) throw Raised{hostsim::kRangeError};
            return hostsim::read<std::uint64_t>(vectorBefore.data(), 8 + i * 8);
        };
    } else {
        // `built` is captured by reference and filled below, before the first read. It has 21
        // entries; an index past 20 throws std::out_of_range, which the handler for Raised does
        // not catch, so the expected kinds must stay within them.
        ptpa = [&](std::uint32_t i) { return built.at(i); };
    }
    try {
        if (in.useGiven == 0) {
            // Checked before the language is taken over: a component index out of range leaves the
            // earlier language in place, while errors during the expansion leave the new one.
            if (in.componentIndex >= in.componentEntries) throw Raised{hostsim::kRangeError};
            built = builtVector(componentsBefore.data() + 8 + in.componentIndex * hostsim::record::kSize);
        }
        wanted.language = in.language;
        replayExpansion(in, wanted, expected, ptpa);
    } catch (const Raised& error) {
        wanted.error = error.code;
    }
    return wanted;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Input in = drawInput(data);
    SlotNoise noise(data);
    HostMemory m(data, in);

    // The snapshots must precede the call, since the expectation is worked out from the memory as
    // the host passed it.
    const std::vector<std::byte> vectorBefore = m.vector.snapshot();
    const std::vector<std::byte> componentsBefore = m.components.snapshot();
    std::vector<std::byte> expected = m.elements.snapshot();

    attach(in.lacksStrVumToFloat ? ValueLibrary::NoStrVumToFloat : ValueLibrary::Full);
    // Must follow attach(), which sets its own language and puts the window's answer back to
    // Buffer.
    storeLanguage(in.earlierLanguage);
    answerReports(in.answer);
    // Neither 0 nor 1, so a result that was never assigned cannot match an expected one.
    std::uint8_t result = 0xEE;
    const auto raised = call([&] {
        result = api().InitParCompo(noise(1), noise(in.componentIndex), reinterpret_cast<hostsim::Slot>(m.slot),
                                    m.components.reference(), m.elements.reference(), noise(2),
                                    reinterpret_cast<hostsim::Slot>(m.counter), noise(3), noise(in.language),
                                    in.vectorForm == 5 ? 0 : m.vector.pointer(), noise(in.useGiven));
    });
    // Taken before reportsFor() sends its own text through the window, which would otherwise mix
    // with the reports of this call. The notes precede the checks because a failed check ends the
    // run.
    const std::vector<std::u16string> reports = takeReports();
    note("error", raised);
    note("result", result);
    note("reports", reports);
    note("elements", m.elements.snapshot());
    note("counter", m.counterBlock.snapshot());
    note("slot", m.slotBlock.snapshot());
    note("vector", m.vector.snapshot());

    // Also turns `expected` from the array before the call into the array it should leave, so the
    // element comparison below depends on this line.
    Wanted wanted = wantedOf(in, vectorBefore, componentsBefore, expected);
    if (raised != wanted.error) {
        fail("InitParCompo raised " + std::to_string(raised.value_or(0)) + " where the expansion raises " +
             std::to_string(wanted.error.value_or(0)));
    }
    if (!raised) expect(result == wanted.result, "the result is not the expansion's");
    expect(reports == reportsFor(in.answer, wanted.report), "the reports are not the expansion's");
    // A handler that re-enters with GetCompo leaves its language behind.
    if (in.answer == WindowAnswer::ReEnter && !wanted.report.empty()) wanted.language = 9;
    expect(sameBytes(m.elements.snapshot(), expected), "the element array holds other bytes than the expansion writes");
    expect(hostsim::read<std::uint16_t>(m.counter, 0) == wanted.counter, "the host's counter is not the expansion's");
    expect(hostsim::read<std::uint16_t>(m.slot, 0) == wanted.slot, "the host's slot is not the expansion's");
    expect(m.vector.snapshot() == vectorBefore, "the host's vector or its reference count changed");
    expect(m.components.snapshot() == componentsBefore, "the component array was written");
    expectLanguage(wanted.language);
    return 0;
}
