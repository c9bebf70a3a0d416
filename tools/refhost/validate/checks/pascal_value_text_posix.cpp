/*
 * Natively there is no Pascal value-text library: pascalValueText gives 0, marking and forgetting
 * do nothing, and pascalValueTextUnavailable gives the reason, a text and not nullptr.
 */
#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {

const char* pascalValueTextUnavailable() {
    return "a one-byte result's upper bytes are the callee's only in the 32-bit Windows build; natively the compiler "
           "reads the byte alone";
}

std::uint32_t pascalValueText(LibraryHost& /*host*/) { return 0; }

void markValueText(LibraryHost& /*host*/, const std::u16string& /*text*/, marking::MarkedAnswer /*answer*/,
                   const ExtendedBits& /*extended*/) {}

void forgetMarks(LibraryHost& /*host*/) {}

}  // namespace refhost::validate
