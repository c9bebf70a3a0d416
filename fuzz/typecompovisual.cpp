// TypeCompoVisual with any record bytes and any descriptor contents. Each control type
// writes exactly its fields (type 1: the colour and the position read from the first
// parameter text; type 3: the range, N, the style and the label in CurrentLanguage) and
// leaves every other byte of the descriptor as it was; a changeover position that is no
// integer raises the conversion error after the colour alone.
#include <cstring>

#include "fuzz/harness.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"

using namespace fuzz;

namespace {

void putDouble(std::vector<std::byte>& bytes, std::size_t offset, double value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(value));
}

// What the control type of `kind` writes into `expected`, the descriptor as it was, and
// what the call returns or raises.
struct Control {
    std::int32_t result = 0;
    std::optional<std::uint32_t> error;
};

Control controlOf(std::uint16_t kind, const std::u16string& entry0, std::uint16_t language,
                  std::vector<std::byte>& expected) {
    Control control;
    if (kind >= hostsim::kindCount()) return control;
    const hostsim::ExpectedKind& row = hostsim::expectedKinds()[kind];
    if (row.family == hostsim::Family::Changeover) {
        hostsim::write<std::uint32_t>(expected.data(), 16, 0x00FFFFFF);
        if (const auto value = plainInteger(entry0)) {
            putDouble(expected, 8, static_cast<double>(*value));
            control.result = 1;
        } else {
            control.error = hostsim::kConversionError;
        }
    } else if (row.family == hostsim::Family::Rotary) {
        putDouble(expected, 0, 1.0);
        putDouble(expected, 8, row.positions);
        hostsim::write<std::uint32_t>(expected.data(), 16, 0x00FFFFFF);
        putDouble(expected, 24, 1.0);
        hostsim::write<std::uint16_t>(expected.data(), 32, 3);
        expected[34] = std::byte{0};
        const std::u16string label = localText(language, 81).substr(0, 30);
        for (std::size_t u = 0; u < label.size(); ++u) {
            hostsim::write<char16_t>(expected.data(), hostsim::descriptor::kLabel + u * 2, label[u]);
        }
        hostsim::write<char16_t>(expected.data(), hostsim::descriptor::kLabel + label.size() * 2, u'\0');
        expected[98] = std::byte{0};
        control.result = 3;
    }
    return control;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const auto kind = anyKind<std::uint16_t>(data);
    const std::uint16_t language = anyLanguage(data);
    const auto recordFill = data.ConsumeIntegral<std::uint8_t>();
    const auto descriptorFill = std::byte{data.ConsumeIntegral<std::uint8_t>()};
    SlotNoise slot(data);
    const std::u16string position = anyText(data, 20);

    hostsim::RecordByValue record;
    std::memset(record.bytes, recordFill, sizeof(record.bytes));
    hostsim::write<std::uint16_t>(record.bytes, hostsim::record::kKind, kind);
    // Up to 16 units of the text, NUL-terminated only when shorter.
    for (std::size_t u = 0; u < 16 && u <= position.size(); ++u) {
        hostsim::write<char16_t>(record.bytes, hostsim::record::kParamTexts + u * 2,
                                 u < position.size() ? position[u] : u'\0');
    }
    const std::u16string entry0 = position.substr(0, std::min<std::size_t>(position.find(u'\0'), 16));
    const hostsim::GuardedBlock descriptor(hostsim::descriptor::kSize);
    descriptor.fill(descriptorFill);
    std::vector<std::byte> expected = descriptor.snapshot();

    storeLanguage(language);
    std::int32_t result = -1;
    const auto raised = call([&] { result = api().TypeCompoVisual(record, descriptor.address(), slot(0)); });

    note("error", raised);
    note("result", result);
    note("descriptor", descriptor.snapshot());
    const Control wanted = controlOf(kind, entry0, language, expected);
    expect(raised == wanted.error, "TypeCompoVisual raised other than the conversion error of a changeover position");
    if (!raised) expect(result == wanted.result, "the control type is not the kind's");
    expect(descriptor.snapshot() == expected, "the descriptor holds other bytes than the control type's fields");
    return 0;
}
