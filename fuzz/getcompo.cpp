// GetCompo with any language, capacity and buffer: the catalogue in the language the text
// lookup settles on, cut at capacity - 1 units with a NUL, nothing written past it; a
// capacity below 1 raises the range error (the overflow error for the most negative one)
// and writes nothing. The language is stored in either case.
#include "harness.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const auto units = data.ConsumeIntegralInRange<std::int32_t>(1, 400);
    const std::int32_t capacity = anyCapacity(data, units);
    const std::uint16_t language = anyLanguage(data);
    SlotNoise slot(data);
    const host::TextBuffer buffer(static_cast<std::size_t>(units), anyText(data, static_cast<std::size_t>(units)));
    const std::vector<char16_t> before = unitsOf(buffer);

    const auto raised = call(
        [&] { api().GetCompo(buffer.address(), slot(static_cast<std::uint32_t>(capacity)), slot(language), slot(0)); });
    if (capacity < 1) {
        expectRefusedCapacity(raised, capacity, buffer, before);
    } else {
        expect(!raised, "GetCompo raised an error");
        expectWrittenText(buffer.units(), before, capacity, catalogue(language));
    }
    expectLanguage(language);
    return 0;
}
