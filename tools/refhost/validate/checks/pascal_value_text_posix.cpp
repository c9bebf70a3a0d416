#include "refhost/validate/checks/pascal_value_text.h"

namespace refhost::validate {

const char* pascalValueTextUnavailable() {
    return "a one-byte result's upper bytes are the callee's only in the 32-bit Windows build; natively the compiler "
           "reads the byte alone";
}

std::uint32_t pascalValueText(LibraryHost& /*host*/) { return 0; }

}  // namespace refhost::validate
