// PrintCompo with any line, capacity and language. Lines 0 to the number of kinds are the
// catalogue's entries without their letter and ";" (line 0 behind "Components Kovask: "
// and before ":"), the next one the identity line, each cut at capacity - 1 units with a
// NUL and followed by the two numbers and the end flag; a later line sets only the end
// flag; a negative line raises the list-index error and a capacity below 1 its error, with
// nothing written.
#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "fuzz/harness.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/text_conversion.h"

using namespace fuzz;

namespace {

using Extended = std::array<std::byte, 10>;
const Extended kMinusOne = {std::byte{0}, std::byte{0}, std::byte{0},    std::byte{0},    std::byte{0},
                            std::byte{0}, std::byte{0}, std::byte{0x80}, std::byte{0xFF}, std::byte{0xBF}};
const Extended kZero = {};
// The identity line: the page's line, a line a kind, then it.
const auto kIdentityLine = static_cast<std::int32_t>(hostsim::kindCount() + 1);

// The identity strings as Identity hands them out, joined in the listing's order.
std::u16string identityLine() {
    std::array<std::unique_ptr<hostsim::GuardedBlock>, 5> parts;
    for (auto& part : parts) part = std::make_unique<hostsim::GuardedBlock>(256);
    api().Identity(parts[0]->address(), 255, parts[1]->address(), 255, parts[2]->address(), 255, parts[3]->address(),
                   255, parts[4]->address(), 255);
    const auto text = [&](std::size_t k) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(parts[k]->data());
        return hostsim::utf16(std::string(bytes + 1, bytes + 1 + bytes[0]));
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

bool holds(const hostsim::GuardedBlock& block, const Extended& value) {
    return std::equal(value.begin(), value.end(), block.data());
}

// The host's FirstNumber, SecondNumber and end flag, each filled with one byte.
struct Numbers {
    explicit Numbers(std::byte fill) {
        first.fill(fill);
        second.fill(fill);
        endFlag.fill(fill);
    }
    [[nodiscard]] auto snapshot() const {
        return std::make_tuple(first.snapshot(), second.snapshot(), endFlag.snapshot());
    }
    [[nodiscard]] int flag() const { return std::to_integer<int>(endFlag.data()[0]); }

    hostsim::GuardedBlock first{10};
    hostsim::GuardedBlock second{10};
    hostsim::GuardedBlock endFlag{1};
};

// One call and what it left.
struct Outcome {
    std::optional<std::uint32_t> raised{};
    std::uint8_t result = 0;
    std::vector<char16_t> before{};  // the buffer's units before the call
    decltype(std::declval<Numbers>().snapshot()) numbersBefore;
};

// Past the listing: the end flag, and neither the buffer nor a number written.
void expectPastTheListing(const Outcome& o, const hostsim::TextBuffer& buffer, const Numbers& numbers) {
    expect(!o.raised && o.result == 0, "a line past the listing raised or answered nonzero");
    expect(numbers.flag() == 1, "a line past the listing did not set the end flag");
    expect(unitsOf(buffer) == o.before && numbers.first.snapshot() == std::get<0>(o.numbersBefore) &&
               numbers.second.snapshot() == std::get<1>(o.numbersBefore),
           "a line past the listing wrote the buffer or a number");
}

// A listing line: its text under the capacity, its numbers, and the end flag clear.
void expectLine(const Outcome& o, const hostsim::TextBuffer& buffer, const Numbers& numbers, std::int32_t capacity,
                std::int32_t line, const std::u16string& text) {
    expect(!o.raised && o.result == 0, "a listing line raised or answered nonzero");
    expectWrittenText(buffer.units(), o.before, capacity, text);
    expect(holds(numbers.first, line == 0 ? kMinusOne : kZero), "FirstNumber is not the line's");
    expect(holds(numbers.second, kMinusOne), "SecondNumber is not -1.0");
    expect(numbers.flag() == 0, "the end flag is set on a listing line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::int32_t line = data.ConsumeBool() ? data.ConsumeIntegralInRange<std::int32_t>(-2, kIdentityLine + 2)
                                                 : data.ConsumeIntegral<std::int32_t>();
    const auto units = data.ConsumeIntegralInRange<std::int32_t>(1, 120);
    const std::int32_t capacity = anyCapacity(data, units);
    const std::uint16_t language = anyLanguage(data);
    const auto fill = std::byte{data.ConsumeIntegral<std::uint8_t>()};
    SlotNoise slot(data);
    const hostsim::TextBuffer buffer(static_cast<std::size_t>(units), anyText(data, static_cast<std::size_t>(units)));
    const Numbers numbers(fill);
    Outcome o{.before = unitsOf(buffer), .numbersBefore = numbers.snapshot()};

    o.result = 0xEE;
    o.raised = call([&] {
        o.result =
            api().PrintCompo(slot(1), buffer.address(), slot(static_cast<std::uint32_t>(capacity)),
                             slot(static_cast<std::uint32_t>(line)), slot(language), slot(2), numbers.first.address(),
                             numbers.second.address(), numbers.endFlag.address(), slot(3));
    });
    const auto numbersAfter = numbers.snapshot();
    note("error", o.raised);
    note("result", o.result);
    note("buffer", buffer.snapshot());
    note("first number", std::get<0>(numbersAfter));
    note("second number", std::get<1>(numbersAfter));
    note("end flag", std::get<2>(numbersAfter));
    const std::vector<std::u16string> lines = listing(language);
    const auto count = static_cast<std::int32_t>(lines.size()) - 1;  // the identity line is line `count`
    expectLanguage(language);

    if (line > count) {
        expectPastTheListing(o, buffer, numbers);
    } else if (line < 0 || capacity < 1) {
        const std::uint32_t wanted = line < 0 ? hostsim::kListIndexError : capacityError(capacity);
        expect(o.raised == wanted, "a negative line or a capacity below 1 did not raise its error");
        expect(unitsOf(buffer) == o.before && numbersAfter == o.numbersBefore, "a failed call wrote something");
    } else {
        expectLine(o, buffer, numbers, capacity, line, lines[static_cast<std::size_t>(line)]);
    }
    return 0;
}
