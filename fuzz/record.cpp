/*
 * Appends a name and a hash for each noted value to one global list, in call order, once
 * startRecord has emptied that list and switched recording on.
 */
#include "fuzz/record.h"

#include <utility>

namespace fuzz {
namespace {

bool recording = false;
std::string input;
std::vector<Field> fields;

// FNV-1a, 64 bits: the same on both builds, and enough to tell two fields apart.
std::uint64_t hashOf(const void* bytes, std::size_t size, std::uint64_t hash = 0xCBF29CE484222325ULL) {
    const auto* first = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ first[i]) * 0x100000001B3ULL;
    return hash;
}

}  // namespace

void note(std::string_view name, const void* bytes, std::size_t size) {
    if (recording) fields.push_back({std::string(name), hashOf(bytes, size)});
}

void note(std::string_view name, std::optional<std::uint32_t> raised) {
    // No error hashes as a code no call raises.
    note(name, raised.value_or(0u));
}

void note(std::string_view name, const std::vector<std::u16string>& texts) {
    if (!recording) return;
    std::uint64_t hash = hashOf(nullptr, 0);
    for (const std::u16string& text : texts) {
        // Hashing each length first keeps {"ab", "c"} apart from {"a", "bc"}; 64 bits give both
        // builds the same bytes.
        const std::uint64_t length = text.size();
        hash = hashOf(&length, sizeof(length), hash);
        hash = hashOf(text.data(), text.size() * sizeof(char16_t), hash);
    }
    fields.push_back({std::string(name), hash});
}

void startRecord(std::string name) {
    recording = true;
    input = std::move(name);
    fields.clear();
}

// Leaves the list empty but recording on, so later notes start a new list under the same input
// name.
std::vector<Field> takeRecord() { return std::exchange(fields, {}); }

const std::string& replayedInput() { return input; }

}  // namespace fuzz
