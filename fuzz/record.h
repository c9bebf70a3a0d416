// What one input made the plug-in do, kept so that the two builds can be compared: the
// oracle notes each field it checks (the bytes a call wrote, the error it raised, the
// reports) by name, and the record keeps a hash of each, in order. The replay of a corpus
// turns recording on; while fuzzing nothing is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fuzz {

struct Field {
    std::string name;
    std::uint64_t hash;
    bool operator==(const Field&) const = default;
};

void note(std::string_view name, const void* bytes, std::size_t size);
template <class T>
requires std::is_trivially_copyable_v<T>
void note(std::string_view name, const std::vector<T>& values) { note(name, values.data(), values.size() * sizeof(T)); }
// A number, widened to 64 bits: a std::size_t is as wide as a pointer, which differs
// between the builds.
template <class T>
requires std::is_integral_v<T>
void note(std::string_view name, T value) {
    const std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t> wide = value;
    note(name, &wide, sizeof(wide));
}
// The error a call raised; no error is a field of its own.
void note(std::string_view name, std::optional<std::uint32_t> raised);
void note(std::string_view name, const std::vector<std::u16string>& texts);

// The replay's side: recording from here on, for the input named `input` (which a failed
// check names too), and the fields noted since.
void startRecord(std::string input);
std::vector<Field> takeRecord();
// The input being replayed; empty while fuzzing.
const std::string& replayedInput();

}  // namespace fuzz
