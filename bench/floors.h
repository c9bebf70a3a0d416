// The floors: for each export that has one, the least work that the export's contract
// demands of it, done by the host side itself — the lock where the export takes it, the
// heap blocks the contract gives it, the reads and writes of host memory it must make, the
// value-text calls and the look-ups in the string table — and nothing of the export's own
// code. bench/README.md lists what each floor holds and which step of the contract each
// part stands for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "hostsim/expected_kinds.h"

namespace bench::floors {

// A piece of a text that an export writes: a text of the string table by number, or a
// literal of the library.
struct Piece {
    std::uint16_t text;
    std::u16string_view literal;
};

// GetCompo and GetValCompo: under the lock, the language stored and checked once, each
// piece looked up and copied into the host's buffer under its capacity, one NUL at the
// end. Returns the units written.
std::size_t writeTexts(char16_t* buffer, std::size_t capacity, std::uint16_t language, std::span<const Piece> pieces);

// How CtlValCompo checks each value of a kind, in order; the values after them are kept.
enum class Rule : std::uint8_t { ZeroOrOne, Time, TrueOrFalse, Position, Electrical };
struct ValueRules {
    std::vector<Rule> rules;
    std::int32_t positions = 0;  // the highest position a Position rule takes
};

// CtlValCompo: under the lock, both value-text functions looked up, the language stored,
// the host's list read once up to its NUL and split at its ";", the 5000-unit work area
// taken from the heap, each value's rule applied (an electrical value normalised in the
// work area and its normal form read), the work area given back, and the list written
// back into the host's buffer.
void checkValues(char16_t* buffer, std::int32_t capacity, std::uint16_t language, const ValueRules& rules);

// What PrintCompo writes besides the catalogue.
struct ListingTarget {
    char16_t* text;
    std::size_t capacity;
    std::byte* firstNumber;
    std::byte* secondNumber;
    std::uint8_t* endFlag;
};

// PrintCompo: the language stored, the 600000-byte block taken, the catalogue written into
// it as GetCompo's floor writes it, copied out of it and the block given back, the
// listing's entries found in one scan, line `line` (or the identity line, or the end flag)
// written.
void listingLine(std::int32_t line, std::uint16_t language, std::span<const Piece> catalogue,
                 std::u16string_view identityLine, const ListingTarget& target);

// InitParCompo: under the lock, StrVumToFloat looked up, the component read through the
// host's variable and checked against the array's count, its twenty texts read through
// the value-text library (a number a second time), the language stored, and the
// component's elements written into the host's array, field by field as the contract
// states them, after one check that all of its slots lie in the array; the slot and the
// counter handed back.
void expand(const void* components, const void* elements, std::uint16_t index, std::uint16_t& slot,
            std::uint16_t& counter, std::uint16_t language, const hostsim::ExpectedKind& row);

}  // namespace bench::floors
