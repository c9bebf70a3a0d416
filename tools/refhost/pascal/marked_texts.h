// What refhost_pascal_valuetext.dll answers for a text a check has marked (its export
// MarkText), in place of the run's value-text library: shared by the library and the
// checks that mark.
#pragma once

#include <cstdint>

namespace refhost::marking {

// How both functions answer for a marked text.
enum class MarkedAnswer : std::uint32_t {
    Forwarded = 0,  // as the run's value-text library does: the mark is forgotten
    Extended = 1,   // StrToStrVum takes the text as its own normal form; StrVumToFloat returns the ten bytes given
    Raised = 2,     // both raise kMarkedFault, a structured exception of the value-text library's own
    Rejected = 3,   // StrToStrVum says the text is no value; StrVumToFloat returns a quiet NaN
};

// The code of what a text marked Raised raises: no code of the host's, nor of the processor.
inline constexpr std::uint32_t kMarkedFault = 0xE0564D4B;

// The export that marks: MarkText(text, answer, extended), by the standard Windows calling
// convention; `text` nullptr forgets every mark, and `extended` (ten bytes in the x87's
// order) is read for MarkedAnswer::Extended only.
inline constexpr const char* kMarkTextName = "MarkText";

}  // namespace refhost::marking
