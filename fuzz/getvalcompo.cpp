// GetValCompo with any kind, language, capacity and buffer: the schema of the kind in the
// language the text lookup settles on, cut at capacity - 1 units with a NUL; a kind the
// library does not have leaves the buffer as it was, whatever the capacity; a capacity
// below 1 raises its error and writes nothing.
#include "harness.h"

using namespace fuzz;

namespace {

struct SchemaRow {
    std::uint16_t label;
    std::u16string_view typeAndDefault;
    std::uint16_t unit;
};

std::u16string schema(std::uint32_t kind, std::uint16_t language) {
    std::vector<SchemaRow> rows;
    if (kind <= 2) {
        rows = {{79, u"ft0;", 21}, {43, u"ft5;", 44}, {41, u"ft0;", 36}, {80, u"ft0;", 49}};
    } else if (kind == 3) {
        for (std::uint16_t k = 0; k < 8; ++k) rows.push_back({static_cast<std::uint16_t>(5 + k), u"btfalse;", 21});
        rows.push_back({41, u"ft0;", 36});
        rows.push_back({80, u"ft0;", 49});
    } else {
        rows = {{79, u"it1;", 21}, {41, u"ft0;", 36}, {80, u"ft0;", 49}};
    }
    std::u16string text;
    for (const SchemaRow& row : rows) {
        text += localText(language, row.label);
        text += row.typeAndDefault;
        text += localText(language, row.unit);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::uint32_t kind =
        data.ConsumeBool() ? data.ConsumeIntegralInRange<std::uint32_t>(0, 9) : data.ConsumeIntegral<std::uint32_t>();
    const auto units = data.ConsumeIntegralInRange<std::int32_t>(1, 300);
    const std::int32_t capacity = anyCapacity(data, units);
    const std::uint16_t language = anyLanguage(data);
    SlotNoise slot(data);
    const host::TextBuffer buffer(static_cast<std::size_t>(units), anyText(data, static_cast<std::size_t>(units)));
    const std::vector<char16_t> before = unitsOf(buffer);

    const auto raised = call([&] {
        api().GetValCompo(buffer.address(), slot(static_cast<std::uint32_t>(capacity)), slot(kind), slot(language));
    });
    if (kind >= 8) {
        expect(!raised, "a kind the library does not have raised an error");
        expect(unitsOf(buffer) == before, "the buffer was written for a kind the library does not have");
    } else if (capacity < 1) {
        expectRefusedCapacity(raised, capacity, buffer, before);
    } else {
        expect(!raised, "GetValCompo raised an error");
        expectWrittenText(buffer.units(), before, capacity, schema(kind, language));
    }
    expectLanguage(language);
    return 0;
}
