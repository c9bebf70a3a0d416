// The exports that allocate, on inputs drawn from the data, with one of their allocations
// made to fail (the native plug-in's operator new can be told to). The same call is first
// made on the same inputs without a failure. When the failing allocation is one the call
// makes, the call raises the no-memory error, PluginLock is free, and every host block
// holds, byte for byte, what it held or what the whole call writes (a text: a first part
// of the whole one, still ended by a NUL); otherwise it does what the whole call does.
// Under Windows the allocations counted are those of the DLL's imports, which include the
// C++ runtime's on the way of an error the call raises; a failure there is survived, and
// the call then raises its error as the whole call does. The number of allocations, and
// so which one fails, differs between the builds: the record keeps the whole call only.
#include <array>
#include <memory>

#include "fuzz/harness.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/plugin_heap.h"

using namespace fuzz;

namespace {

// One call of an export on host blocks of its own.
struct Prepared : hostsim::CallBlocks {
    std::vector<bool> isText;
    std::function<void()> run;
    std::uint16_t language = 9;

    hostsim::GuardedBlock& block(std::size_t size, bool text) {
        isText.push_back(text);
        return CallBlocks::block(size);
    }
};

// The call's arguments, drawn from the data.
struct Arguments {
    std::uint16_t language = 9;
    std::int32_t units = 1;  // of the text buffer
    std::int32_t capacity = 1;
    std::uint32_t kind = 0;
    std::int32_t line = 0;
    std::u16string text;
};

void prepareCatalogue(Prepared& p, const Arguments& a) {
    const hostsim::Slot buffer = p.block(static_cast<std::size_t>(a.units) * 2, true).address();
    p.run = [&api = api(), buffer, capacity = a.capacity, language = a.language] {
        api.GetCompo(buffer, capacity, language, 0);
    };
}

void prepareSchema(Prepared& p, const Arguments& a) {
    const hostsim::Slot buffer = p.block(static_cast<std::size_t>(a.units) * 2, true).address();
    p.run = [&api = api(), buffer, capacity = a.capacity, kind = a.kind, language = a.language] {
        api.GetValCompo(buffer, capacity, kind, language);
    };
}

void prepareValueCheck(Prepared& p, const Arguments& a) {
    hostsim::GuardedBlock& buffer = p.block(static_cast<std::size_t>(a.units) * 2, true);
    for (std::size_t u = 0; u <= a.text.size(); ++u) {
        hostsim::write<char16_t>(buffer.data(), u * 2, u < a.text.size() ? a.text[u] : u'\0');
    }
    p.run = [&api = api(), address = buffer.address(), units = a.units, kind = a.kind, language = a.language] {
        api.CtlValCompo(address, units, kind, language, 0, 0, 0);
    };
}

void prepareListingLine(Prepared& p, const Arguments& a) {
    const hostsim::Slot buffer = p.block(static_cast<std::size_t>(a.units) * 2, true).address();
    const hostsim::Slot first = p.block(10, false).address();
    const hostsim::Slot second = p.block(10, false).address();
    const hostsim::Slot end = p.block(1, false).address();
    p.run = [&api = api(), buffer, first, second, end, capacity = a.capacity, line = a.line, language = a.language] {
        api.PrintCompo(0, buffer, capacity, static_cast<std::uint32_t>(line), language, 0, first, second, end, 0);
    };
}

void prepareControl(Prepared& p, const Arguments& a) {
    const hostsim::Slot descriptor = p.block(hostsim::descriptor::kSize, false).address();
    p.run = [&api = api(), descriptor, kind = a.kind, text = a.text] {
        hostsim::RecordByValue record{};
        hostsim::write<std::uint16_t>(record.bytes, hostsim::record::kKind, static_cast<std::uint16_t>(kind));
        hostsim::record::setParamText(record.bytes, 0, text.substr(0, 16));
        api.TypeCompoVisual(record, descriptor, 0);
    };
}

// By the number the data draws.
constexpr std::array<void (*)(Prepared&, const Arguments&), 5> kPreparers = {
    &prepareCatalogue, &prepareSchema, &prepareValueCheck, &prepareListingLine, &prepareControl};

Prepared prepare(const std::uint8_t* bytes, std::size_t size, std::uint32_t& nth) {
    FuzzedDataProvider data(bytes, size);
    nth = data.ConsumeIntegralInRange<std::uint32_t>(1, 48);
    const int which = data.ConsumeIntegralInRange<int>(0, 4);
    Arguments a;
    a.language = anyLanguage(data);
    a.units = data.ConsumeIntegralInRange<std::int32_t>(1, 300);
    a.capacity = data.ConsumeIntegralInRange<std::int32_t>(1, a.units);
    // A kind or one of the two past them; a listing line from -1 to two past the identity line.
    a.kind = data.ConsumeIntegralInRange<std::uint32_t>(0, hostsim::kindCount() + 1);
    a.line = data.ConsumeIntegralInRange<std::int32_t>(-1, static_cast<std::int32_t>(hostsim::kindCount()) + 3);
    a.text = anyText(data, static_cast<std::size_t>(a.units) - 1);
    Prepared p;
    p.language = a.language;
    kPreparers[static_cast<std::size_t>(which)](p, a);
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    attach(ValueLibrary::Full);
    std::uint32_t nth = 0;

    // The whole call, and how many allocations it makes.
    const Prepared whole = prepare(bytes, size, nth);
    storeLanguage(whole.language);
    const std::uint32_t before = hostsim::plugin_heap::allocationsMade();
    const auto wholeRaised = call(whole.run);
    const std::uint32_t allocations = hostsim::plugin_heap::allocationsMade() - before;
    const auto written = whole.state();
    note("error", wholeRaised);
    for (const auto& block : written) note("block", block);

    // The same call with allocation `nth` failing.
    const Prepared failing = prepare(bytes, size, nth);
    storeLanguage(failing.language);
    const auto untouched = failing.state();
    hostsim::plugin_heap::failAllocation(nth);
    const auto raised = call(failing.run);
    hostsim::plugin_heap::failAllocation(0);
    const auto after = failing.state();
    takeReports();

    if (nth > allocations) {
        expect(raised == wholeRaised && after == written, "a call whose allocations all succeed did otherwise");
        return 0;
    }
    if (raised != hostsim::kNoMemoryError && wholeRaised && hostsim::plugin_heap::countsRuntimeAllocations()) {
        expect(raised == wholeRaised && after == written,
               "a raising call that survived a failed allocation did otherwise");
        return 0;
    }
    expect(raised == hostsim::kNoMemoryError, "a failed allocation did not raise the no-memory error");
    for (std::size_t b = 0; b < after.size(); ++b) {
        expect(hostsim::leftByAStoppedCall(after[b], untouched[b], written[b], failing.isText[b]),
               "a call stopped by a failed allocation left what no call writes");
    }
    return 0;
}
