// Identity with any five maximum lengths, each buffer exactly as long as the string it
// receives (its length byte and L characters, L the smaller of the text's length and the
// maximum taken modulo 256), so that a byte more faults. The web address, whose text is
// the library's own, is read once whole and must be printable ASCII.
#include <array>
#include <memory>
#include <string>

#include "fuzz/harness.h"
#include "hostsim/host_memory.h"

using namespace fuzz;

namespace {

std::array<std::string, 5> identityTexts() {
    std::array<std::string, 5> texts = {"Divers Interrupteurs", "Qre", "V16.0", "", "Kovask"};
    std::array<std::unique_ptr<hostsim::GuardedBlock>, 5> whole;
    for (auto& block : whole) block = std::make_unique<hostsim::GuardedBlock>(256);
    api().Identity(whole[0]->address(), 255, whole[1]->address(), 255, whole[2]->address(), 255, whole[3]->address(),
                   255, whole[4]->address(), 255);
    const auto* web = reinterpret_cast<const unsigned char*>(whole[3]->data());
    texts[3].assign(web + 1, web + 1 + web[0]);
    for (const char c : texts[3]) expect(c >= 0x20 && c < 0x7F, "the web address is not printable ASCII");
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const std::array<std::string, 5> texts = identityTexts();
    FuzzedDataProvider data(bytes, size);
    std::array<std::uint32_t, 5> maxima{};
    std::array<std::unique_ptr<hostsim::GuardedBlock>, 5> buffers;
    std::array<std::size_t, 5> lengths{};
    for (std::size_t k = 0; k < 5; ++k) {
        maxima[k] = data.ConsumeBool() ? data.ConsumeIntegralInRange<std::uint32_t>(0, 300)
                                       : data.ConsumeIntegral<std::uint32_t>();
        lengths[k] = std::min<std::size_t>(texts[k].size(), maxima[k] % 256);
        buffers[k] = std::make_unique<hostsim::GuardedBlock>(lengths[k] + 1);
        buffers[k]->fill(std::byte{0xA5});
    }
    SlotNoise slot(data);
    const auto raised = call([&] {
        api().Identity(buffers[0]->address(), slot(maxima[0]), buffers[1]->address(), slot(maxima[1]),
                       buffers[2]->address(), slot(maxima[2]), buffers[3]->address(), slot(maxima[3]),
                       buffers[4]->address(), slot(maxima[4]));
    });
    expect(!raised, "Identity raised an error");
    for (std::size_t k = 0; k < 5; ++k) note("string " + std::to_string(k + 1), buffers[k]->snapshot());
    for (std::size_t k = 0; k < 5; ++k) {
        const auto* written = reinterpret_cast<const char*>(buffers[k]->data());
        expect(static_cast<unsigned char>(written[0]) == lengths[k], "the length byte is not the string's");
        expect(std::string(written + 1, lengths[k]) == texts[k].substr(0, lengths[k]),
               "the characters are not the identity string's");
    }
    return 0;
}
