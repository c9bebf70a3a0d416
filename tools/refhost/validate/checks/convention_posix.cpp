/*
 * Reads the floating-point state right after the call, compares it with `before`, and puts the
 * control settings back.
 */
#include "refhost/validate/checks/convention.h"

namespace refhost::validate {

std::pair<std::uint32_t, std::string> brokenConvention(std::uint32_t mask, const std::string& what,
                                                       const FloatingPoint& before) {
    // The export is the text up to the first comma: "GetCompo, capacity 0" gives GetCompo; without
    // a comma, all of it.
    BrokenCall call{what.substr(0, what.find(',')), 0, before, readFloatingPoint(), 0, 0};
    call.problems = floatingPointProblems(before, call.after) & mask;
    setFloatingPoint(before.control, before.mxcsr);
    return {call.problems, problemsShown(call, mask) + ", by " + call.exportName};
}

const char* conventionUnwatched() {
    return "the calling convention is the callee's only in the 32-bit Windows build; natively the compiler keeps it";
}

}  // namespace refhost::validate
