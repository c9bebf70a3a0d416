// PrintCompo with any line, capacity and language. Lines 0-8 are the catalogue's entries
// without their letter and ";" (line 0 behind "Components Kovask: " and before ":"),
// line 9 the identity line, each cut at capacity - 1 units with a NUL and followed by
// the two numbers and the end flag; a later line sets only the end flag; a negative line
// raises the list-index error and a capacity below 1 its error, with nothing written.
#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "harness.h"

using namespace fuzz;

namespace {

using Extended = std::array<std::byte, 10>;
const Extended kMinusOne = {std::byte{0}, std::byte{0}, std::byte{0},    std::byte{0},    std::byte{0},
                            std::byte{0}, std::byte{0}, std::byte{0x80}, std::byte{0xFF}, std::byte{0xBF}};
const Extended kZero = {};

// The identity strings as Identity hands them out, joined in the listing's order.
std::u16string identityLine() {
    std::array<std::unique_ptr<host::GuardedBlock>, 5> parts;
    for (auto& part : parts) part = std::make_unique<host::GuardedBlock>(256);
    api().Identity(parts[0]->address(), 255, parts[1]->address(), 255, parts[2]->address(), 255, parts[3]->address(),
                   255, parts[4]->address(), 255);
    const auto text = [&](std::size_t k) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(parts[k]->data());
        return host::utf16(std::string(bytes + 1, bytes + 1 + bytes[0]));
    };
    return text(4) + u" " + text(1) + u" " + text(2) + u" " + text(3) + u" " + text(0);
}

std::vector<std::u16string> listing(std::uint16_t language) {
    std::vector<std::u16string> lines;
    const std::u16string entries = catalogue(language);
    for (std::size_t start = 0, end = entries.find(u';'); end != std::u16string::npos;
         start = end + 1, end = entries.find(u';', start)) {
        const std::u16string body = end - start < 2 ? u"" : entries.substr(start + 1, end - start - 1);
        lines.push_back(lines.empty() ? u"Components Kovask: " + body + u":" : body);
    }
    static const std::u16string identity = identityLine();
    lines.push_back(identity);
    return lines;
}

bool holds(const host::GuardedBlock& block, const Extended& value) {
    return std::equal(value.begin(), value.end(), block.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::int32_t line =
        data.ConsumeBool() ? data.ConsumeIntegralInRange<std::int32_t>(-2, 11) : data.ConsumeIntegral<std::int32_t>();
    const auto units = data.ConsumeIntegralInRange<std::int32_t>(1, 120);
    const std::int32_t capacity = anyCapacity(data, units);
    const std::uint16_t language = anyLanguage(data);
    const auto fill = std::byte{data.ConsumeIntegral<std::uint8_t>()};
    SlotNoise slot(data);
    const host::TextBuffer buffer(static_cast<std::size_t>(units), anyText(data, static_cast<std::size_t>(units)));
    const host::GuardedBlock first(10);
    const host::GuardedBlock second(10);
    const host::GuardedBlock endFlag(1);
    first.fill(fill);
    second.fill(fill);
    endFlag.fill(fill);
    const std::vector<char16_t> before = unitsOf(buffer);
    const auto numbersBefore = std::make_tuple(first.snapshot(), second.snapshot(), endFlag.snapshot());

    std::uint8_t result = 0xEE;
    const auto raised = call([&] {
        result = api().PrintCompo(slot(1), buffer.address(), slot(static_cast<std::uint32_t>(capacity)),
                                  slot(static_cast<std::uint32_t>(line)), slot(language), slot(2), first.address(),
                                  second.address(), endFlag.address(), slot(3));
    });
    const auto numbersAfter = std::make_tuple(first.snapshot(), second.snapshot(), endFlag.snapshot());
    const std::vector<std::u16string> lines = listing(language);
    const auto count = static_cast<std::int32_t>(lines.size()) - 1;  // the identity line is line `count`
    expectLanguage(language);

    if (line > count) {
        expect(!raised && result == 0, "a line past the listing raised or answered nonzero");
        expect(std::to_integer<int>(endFlag.data()[0]) == 1, "a line past the listing did not set the end flag");
        expect(unitsOf(buffer) == before && first.snapshot() == std::get<0>(numbersBefore) &&
                   second.snapshot() == std::get<1>(numbersBefore),
               "a line past the listing wrote the buffer or a number");
        return 0;
    }
    if (line < 0 || capacity < 1) {
        const std::uint32_t wanted = line < 0 ? host::kListIndexError : capacityError(capacity);
        expect(raised == wanted, "a negative line or a capacity below 1 did not raise its error");
        expect(unitsOf(buffer) == before && numbersAfter == numbersBefore, "a failed call wrote something");
        return 0;
    }
    expect(!raised && result == 0, "a listing line raised or answered nonzero");
    expectWrittenText(buffer.units(), before, capacity, lines[static_cast<std::size_t>(line)]);
    expect(holds(first, line == 0 ? kMinusOne : kZero), "FirstNumber is not the line's");
    expect(holds(second, kMinusOne), "SecondNumber is not -1.0");
    expect(std::to_integer<int>(endFlag.data()[0]) == 0, "the end flag is set on a listing line");
    return 0;
}
