// GetCompo with any language, capacity and buffer: the catalogue in the language the text
// lookup settles on, cut at capacity - 1 units with a NUL, nothing written past it; a
// capacity below 1 raises the range error (the overflow error for the most negative one)
// and writes nothing. The language is stored in either case.
#include "fuzz/harness.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    TextCall c(data, 400);

    const auto raised = call([&] {
        api().GetCompo(c.buffer.address(), c.slot(static_cast<std::uint32_t>(c.capacity)), c.slot(c.language),
                       c.slot(0));
    });
    note("error", raised);
    note("buffer", c.buffer.snapshot());
    if (c.capacity < 1) {
        expectRefusedCapacity(raised, c.capacity, c.buffer, c.before);
    } else {
        expect(!raised, "GetCompo raised an error");
        expectWrittenText(c.buffer.units(), c.before, c.capacity, catalogue(c.language));
    }
    expectLanguage(c.language);
    return 0;
}
