// The fixture's expansion: the button is one switch contact, the selector one rotary
// contact per position.
#include <atomic>
#include <optional>
#include <vector>

#include "base/checked.h"
#include "base/counted_array.h"
#include "base/errors.h"
#include "base/host_memory.h"
#include "fixture_library/fixture_library.h"
#include "plugin/array_reference.h"
#include "plugin/boundary.h"
#include "plugin/channel.h"
#include "plugin/slots.h"
#include "records/component_record.h"
#include "records/element_record.h"
#include "valuelib/value_library.h"

using namespace kovask;
using namespace fixture;
namespace er = kovask::element_record;

namespace {

// Expands one component into elements written straight into the host's array. InitParCompo takes
// the parameters from the host's vector or builds them from the component's record, then lets
// entry 0, the kind, choose between button and selector. Elements carries the position through the
// call: begin() must come before the first write(), next() before each later one, and
// handBackSlot() last. The element number lives in the host's counter throughout, while the slot
// is a local copy until it is handed back.
constexpr double kNoTime = 1.0e37;

// The InitParCompo calls in flight, for the fault whose answer differs only when two meet.
std::atomic<int> expansionCalls{0};

// One end of an element: the element number it refers to, its flag and its point. write() stores
// the first two in the pin's own record and the point in a separate table.
struct Pin {
    std::uint16_t number;
    std::uint8_t flag;
    std::int16_t point;
};

// The host's element array, slot and counter as one call moves them.
class Elements {
public:
    // The array's address is loaded once, here, so the host's array must stay where it is while
    // this object is in use. A null handle is not read through.
    Elements(Slot elements, Slot slot, Slot counter)
        : array_(CountedArray::byReference(pointerSlot(elements), er::kSize)),
          first_(pointerSlot(elements) == nullptr ? nullptr
                                                  : static_cast<std::byte*>(loadPointer(pointerSlot(elements)))),
          hostSlot_(pointerSlot(slot)),
          hostCounter_(pointerSlot(counter)),
          slot_(loadField<std::uint16_t>(hostSlot_, 0)) {}

    // The first element's slot is cleared and the counter advanced once; false (with a
    // fault that raises nothing) when the slot is outside the array.
    bool begin() {
        if (faulty(Fault::SlotPastArraySilent) && slot_ >= array_.count()) return false;
        clear(array_.at(slot_));
        advanceCounter();
        return true;
    }
    // Every later element: the next slot, cleared, and the next number.
    void next() {
        slot_ = checkedNext16(slot_);
        advanceCounter();
        const bool inside = kBreak == Break::Element ? slot_ <= array_.count() : slot_ < array_.count();
        if (!inside) throw RangeError();
        clear(current());
    }
    void write(std::uint16_t type, std::uint32_t component, const Pin (&pins)[2], const double (&values)[5]) {
        std::byte* e = current();
        storeField<std::uint32_t>(e, er::kTag, er::kRecordTag);
        storeField<std::uint16_t>(e, er::kElementType, type);
        storeField<std::uint32_t>(e, er::kComponentIndex, component);
        storeField<std::uint32_t>(e, er::kReserved, faulty(Fault::ElementReserved) ? 1 : 0);
        storeField<std::uint16_t>(e, er::kElementNumber, number());
        storeField<std::uint16_t>(e, er::kPinCount, 2);
        for (std::size_t p = 0; p < 2; ++p) {
            const std::size_t pin = er::kPins + p * er::kPinSize;
            storeField<std::uint32_t>(e, pin + er::kPinTag, er::kRecordTag);
            const std::uint16_t element =
                faulty(Fault::PinElementOutside) ? static_cast<std::uint16_t>(number() + 100) : pins[p].number;
            storeField<std::uint16_t>(e, pin + er::kPinElementNumber, element);
            storeField<std::uint8_t>(e, pin + er::kPinFlag, faulty(Fault::PinFlag2) ? 2 : pins[p].flag);
            const std::int16_t point = faulty(Fault::PinPointOutside) && pins[p].point >= 0 ? 4 : pins[p].point;
            storeField<std::int16_t>(e, er::kPinPoints + p * 2, point);
        }
        if (faulty(Fault::ElementByte6)) storeField<std::uint8_t>(e, 6, 0);
        if (faulty(Fault::ElementByte71)) storeField<std::uint8_t>(e, 71, 0);
        for (std::size_t v = 0; v < 5; ++v) storeField<double>(e, er::kValues + v * 8, values[v]);
    }
    [[nodiscard]] std::uint16_t number() const { return loadField<std::uint16_t>(hostCounter_, 0); }
    void handBackSlot() const {
        storeField<std::uint16_t>(hostSlot_, 0, faulty(Fault::SlotOffByOne) ? slot_ + 1 : slot_);
    }

private:
    // Checked by begin() and next() before it is written.
    std::byte* current() const { return first_ + std::size_t{slot_} * er::kSize; }
    void advanceCounter() { storeField<std::uint16_t>(hostCounter_, 0, checkedNext16(number())); }
    static void clear(std::byte* e) {
        for (std::size_t v = 0; v < er::kValueCount; ++v) storeField<double>(e, er::kValues + v * 8, 0.0);
    }

    CountedArray array_;
    std::byte* first_;
    void* hostSlot_;
    void* hostCounter_;
    // Must stay declared after hostSlot_: members are initialised in declaration order, and this
    // one is read through that pointer.
    std::uint16_t slot_;
};

// The reference on the host's vector, held through the call's unwind frame as the plug-in
// holds it; with a fault, counted on a constant too, held by a destructor alone (which a
// foreign exception's unwind passes by), or one of it kept on a normal return.
class VectorReference {
public:
    VectorReference(platform::UnwindFrame& frame, std::int32_t* word)
        : framed_(frame, faulty(Fault::VectorKeptOnForeign) ? nullptr : word) {
        if (word == nullptr) return;
        const bool constant = std::atomic_ref<std::int32_t>(*word).load() < 0;
        // A constant's count may lie on a read-only page, where this faults. A plain write, so
        // that the fault is the library's own instruction: under ThreadSanitizer an atomic's
        // fault lies inside the sanitizer's runtime, which holds the signal back and retries.
        if (constant && faulty(Fault::VectorConstantCounted)) {
            volatile std::int32_t* const count = word;
            *count = *count + 1;
        }
        if (constant) return;
        counted_ = word;
        if (faulty(Fault::VectorKeptOnForeign)) platform::interlockedIncrement(word);
    }
    ~VectorReference() {
        if (faulty(Fault::VectorKeptOnForeign) && counted_ != nullptr) platform::interlockedDecrement(counted_);
    }
    VectorReference(const VectorReference&) = delete;
    VectorReference& operator=(const VectorReference&) = delete;

    void returning() const {
        if (faulty(Fault::VectorKept) && counted_ != nullptr) platform::interlockedIncrement(counted_);
    }

private:
    ArrayReference framed_;
    std::int32_t* counted_ = nullptr;
};

// The parameter vector from the record: its kind, then the numbers of its twenty texts.
std::vector<double> vectorOf(const std::byte* record, StrVumToFloatFn toFloat) {
    std::vector<double> values{static_cast<double>(recordKind(record))};
    for (std::size_t i = 0; i < component_record::kParamTextCount; ++i) {
        char16_t text[component_record::kParamTextUnits + 1];
        copyParamText(record, i, text);
        if (faulty(Fault::ExpansionWholeRegister) && rejectedReadWhole(text, std::size(text))) {
            values.push_back(0.0);
            continue;
        }
        const std::optional<long double> number = valueTextNumber(toFloat(text));
        values.push_back(number ? static_cast<double>(*number) : 0.0);
    }
    return values;
}

// The host's vector wins when there is one; otherwise the built vector answers, and at() throws
// for an index beyond its end.
double entry(const CountedArray& given, const std::vector<double>& built, std::uint32_t index) {
    return given.isNull() ? built.at(index) : loadField<double>(given.at(index), 0);
}

void expandButton(Elements& elements, std::uint32_t component, double closed, double current) {
    const std::uint16_t self = elements.number();
    // Both pins carry the element's own number, at points 0 and 1. The first value is inverted: a
    // nonzero closed gives 0.0, and zero gives 1.0.
    elements.write(11, component, {{self, 0, 0}, {self, 1, 1}}, {closed != 0.0 ? 0.0 : 1.0, kNoTime, 0.0, current});
}

void expandSelector(Elements& elements, std::uint32_t component, double position, double voltage) {
    // Read before next() moves the counter, because the common pin of every position refers to the
    // first element.
    const std::uint16_t first = elements.number();
    for (std::uint32_t p = 0; p < kSelectorPositions; ++p) {
        // begin() has already prepared the element for position 0.
        if (p > 0) elements.next();
        const auto point = static_cast<std::int16_t>(p);
        // If the first number is 5, position 0 has pins 5 at point 3 and 5 at point 0; position 1
        // has pins 5 at point -1 and 6 at point 1.
        const Pin common{first, 0, static_cast<std::int16_t>(p == 0 ? 3 : -1)};
        elements.write(30000, component, {common, {elements.number(), 1, point}},
                       {position, kNoTime, voltage, 0.0, static_cast<double>(p + 1)});
    }
}

}  // namespace

KOVASK_EXPORT std::uint8_t KOVASK_CALL InitParCompo(Slot, Slot index, Slot slot, Slot components, Slot elements, Slot,
                                                    Slot counter, Slot, Slot language, Slot parameters, Slot useGiven) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        const CountedArray passed(pointerSlot(parameters), sizeof(double));
        const VectorReference reference(frame, passed.referenceWord());
        // Counted before the lock, as a library that reads a shared scratch first might.
        std::optional<CallInFlight> inFlight;
        if (faulty(Fault::RaceExpansion)) inFlight.emplace(expansionCalls);
        const FixtureLock lock(frame);
        const StrVumToFloatFn toFloat = findStrVumToFloat();
        if (toFloat == nullptr) {
            if (!faulty(Fault::ReportSixSilent)) fixture::report(fixture::kReportNoStrVumToFloatExpand);
            return std::uint8_t{0};
        }
        const bool given = faulty(Fault::InitParUseGivenWholeSlot) ? low32(useGiven) != 0 : lowByte(useGiven) != 0;
        if (given && passed.isNull()) {
            if (faulty(Fault::EmptyVectorCounted)) {
                void* count = pointerSlot(counter);
                storeField<std::uint16_t>(count, 0, static_cast<std::uint16_t>(loadField<std::uint16_t>(count, 0) + 1));
            }
            fixture::report(faulty(Fault::ReportSevenWrongNumber) ? u"0101;Fixture.dll; TVal=false, error = 6"
                                                                  : fixture::kReportEmptyVector);
            return std::uint8_t{0};
        }
        const std::uint16_t component = low16(index);
        std::vector<double> built;
        if (!given) {
            const CountedArray records = CountedArray::byReference(pointerSlot(components), component_record::kSize);
            if (faulty(Fault::ComponentPastArraySilent) && component >= records.count()) return std::uint8_t{0};
            built = vectorOf(records.at(component), toFloat);
        }
        const CountedArray vector = given ? passed : CountedArray(nullptr, sizeof(double));
        rememberLanguage(languageSlot(language));
        Elements out(elements, slot, counter);
        if (!out.begin() || (inFlight && inFlight->met())) return std::uint8_t{0};
        const double kind = entry(vector, built, 0);
        if (kind == 0.0) expandButton(out, component, entry(vector, built, 1), entry(vector, built, 2));
        if (kind == 1.0) expandSelector(out, component, entry(vector, built, 1), entry(vector, built, 2));
        out.handBackSlot();
        reference.returning();
        return std::uint8_t{1};
    });
}
