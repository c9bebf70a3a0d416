// GetValCompo with any kind, language, capacity and buffer: the schema of the kind in the
// language the text lookup settles on, cut at capacity - 1 units with a NUL; a kind the
// library does not have leaves the buffer as it was, whatever the capacity; a capacity
// below 1 raises its error and writes nothing.
#include "fuzz/harness.h"
#include "hostsim/expected_kinds.h"

using namespace fuzz;

namespace {

struct SchemaRow {
    std::uint16_t label;
    std::u16string_view typeAndDefault;
    std::uint16_t unit;
};

std::u16string schema(std::uint32_t kind, std::uint16_t language) {
    std::vector<SchemaRow> rows;
    const hostsim::ExpectedKind& row = hostsim::expectedKinds().at(kind);
    if (row.family == hostsim::Family::Changeover) {
        rows = {{79, u"ft0;", 21}, {43, u"ft5;", 44}, {41, u"ft0;", 36}, {80, u"ft0;", 49}};
    } else if (row.family == hostsim::Family::Dil) {
        for (std::uint16_t k = 0; k < row.contacts; ++k) {
            rows.push_back({static_cast<std::uint16_t>(5 + k), u"btfalse;", 21});
        }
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
    const auto kind = anyKind<std::uint32_t>(data);
    TextCall c(data, 300);

    const auto raised = call([&] {
        api().GetValCompo(c.buffer.address(), c.slot(static_cast<std::uint32_t>(c.capacity)), c.slot(kind),
                          c.slot(c.language));
    });
    note("error", raised);
    note("buffer", c.buffer.snapshot());
    if (kind >= hostsim::kindCount()) {
        expect(!raised, "a kind the library does not have raised an error");
        expect(unitsOf(c.buffer) == c.before, "the buffer was written for a kind the library does not have");
    } else if (c.capacity < 1) {
        expectRefusedCapacity(raised, c.capacity, c.buffer, c.before);
    } else {
        expect(!raised, "GetValCompo raised an error");
        expectWrittenText(c.buffer.units(), c.before, c.capacity, schema(kind, c.language));
    }
    expectLanguage(c.language);
    return 0;
}
