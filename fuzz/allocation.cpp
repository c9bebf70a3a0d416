// The exports that allocate, on inputs drawn from the data, with one of their allocations
// made to fail (the native plug-in's operator new can be told to). The same call is first
// made on the same inputs without a failure. When the failing allocation is one the call
// makes, the call raises the no-memory error, PluginLock is free, and every host block
// holds, byte for byte, what it held or what the whole call writes (a text: a first part
// of the whole one, still ended by a NUL); otherwise it does what the whole call does.
#include <memory>

#include "harness.h"
#include "plugin_heap.h"

using namespace fuzz;

namespace {

// One call of an export on host blocks of its own.
struct Prepared {
    std::vector<std::shared_ptr<host::GuardedBlock>> blocks;
    std::vector<bool> isText;
    std::function<void()> run;
    std::uint16_t language = 9;

    host::GuardedBlock& block(std::size_t size, bool text) {
        isText.push_back(text);
        auto& made = *blocks.emplace_back(std::make_shared<host::GuardedBlock>(size));
        made.fill(std::byte{0xA5});
        return made;
    }
    [[nodiscard]] std::vector<std::vector<std::byte>> state() const {
        std::vector<std::vector<std::byte>> all;
        for (const auto& b : blocks) all.push_back(b->snapshot());
        return all;
    }
};

Prepared prepare(const std::uint8_t* bytes, std::size_t size, std::uint32_t& nth) {
    FuzzedDataProvider data(bytes, size);
    nth = data.ConsumeIntegralInRange<std::uint32_t>(1, 48);
    const int which = data.ConsumeIntegralInRange<int>(0, 4);
    Prepared p;
    p.language = anyLanguage(data);
    const auto units = data.ConsumeIntegralInRange<std::int32_t>(1, 300);
    const auto capacity = data.ConsumeIntegralInRange<std::int32_t>(1, units);
    const auto kind = data.ConsumeIntegralInRange<std::uint32_t>(0, 9);
    const auto line = data.ConsumeIntegralInRange<std::int32_t>(-1, 11);
    const std::u16string text = anyText(data, static_cast<std::size_t>(units) - 1);
    const auto& api = fuzz::api();
    const std::uint16_t language = p.language;
    switch (which) {
        case 0: {
            const host::Slot buffer = p.block(static_cast<std::size_t>(units) * 2, true).address();
            p.run = [&api, buffer, capacity, language] { api.GetCompo(buffer, capacity, language, 0); };
            break;
        }
        case 1: {
            const host::Slot buffer = p.block(static_cast<std::size_t>(units) * 2, true).address();
            p.run = [&api, buffer, capacity, kind, language] { api.GetValCompo(buffer, capacity, kind, language); };
            break;
        }
        case 2: {
            host::GuardedBlock& buffer = p.block(static_cast<std::size_t>(units) * 2, true);
            for (std::size_t u = 0; u <= text.size(); ++u) {
                host::write<char16_t>(buffer.data(), u * 2, u < text.size() ? text[u] : u'\0');
            }
            p.run = [&api, address = buffer.address(), units, kind, language] {
                api.CtlValCompo(address, units, kind, language, 0, 0, 0);
            };
            break;
        }
        case 3: {
            const host::Slot buffer = p.block(static_cast<std::size_t>(units) * 2, true).address();
            const host::Slot first = p.block(10, false).address();
            const host::Slot second = p.block(10, false).address();
            const host::Slot end = p.block(1, false).address();
            p.run = [=, &api] {
                api.PrintCompo(0, buffer, capacity, static_cast<std::uint32_t>(line), language, 0, first, second, end,
                               0);
            };
            break;
        }
        default: {
            const host::Slot descriptor = p.block(99, false).address();
            p.run = [&api, descriptor, kind, text] {
                host::RecordByValue record{};
                host::write<std::uint16_t>(record.bytes, host::record::kKind, static_cast<std::uint16_t>(kind));
                host::record::setParamText(record.bytes, 0, text.substr(0, 16));
                api.TypeCompoVisual(record, descriptor, 0);
            };
            break;
        }
    }
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    attach(ValueLibrary::Full);
    std::uint32_t nth = 0;

    // The whole call, and how many allocations it makes.
    const Prepared whole = prepare(bytes, size, nth);
    storeLanguage(whole.language);
    const std::uint32_t before = host::plugin_heap::allocationsMade();
    const auto wholeRaised = call(whole.run);
    const std::uint32_t allocations = host::plugin_heap::allocationsMade() - before;
    const auto written = whole.state();

    // The same call with allocation `nth` failing.
    const Prepared failing = prepare(bytes, size, nth);
    storeLanguage(failing.language);
    const auto untouched = failing.state();
    host::plugin_heap::failAllocation(nth);
    const auto raised = call(failing.run);
    host::plugin_heap::failAllocation(0);
    const auto after = failing.state();
    takeReports();

    if (nth > allocations) {
        expect(raised == wholeRaised && after == written, "a call whose allocations all succeed did otherwise");
        return 0;
    }
    expect(raised == host::kNoMemoryError, "a failed allocation did not raise the no-memory error");
    for (std::size_t b = 0; b < after.size(); ++b) {
        expect(host::leftByAStoppedCall(after[b], untouched[b], written[b], failing.isText[b]),
               "a call stopped by a failed allocation left what no call writes");
    }
    return 0;
}
