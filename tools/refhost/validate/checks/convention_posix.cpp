#include "refhost/validate/checks/convention.h"

namespace refhost::validate {

std::pair<std::uint32_t, std::string> brokenConvention(std::uint32_t mask, const std::string& what,
                                                       const FloatingPoint& before) {
    const std::uint32_t problems = floatingPointProblems(before, readFloatingPoint()) & mask;
    setFloatingPoint(before.control, before.mxcsr);
    return {problems, what.substr(0, what.find(','))};
}

const char* conventionUnwatched() {
    return "the calling convention is the callee's only in the 32-bit Windows build; natively the compiler keeps it";
}

}  // namespace refhost::validate
