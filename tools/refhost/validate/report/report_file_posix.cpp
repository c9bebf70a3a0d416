/*
 * Returns the text unchanged, since LF already is the line end.
 */
#include "refhost/validate/report/report_file.h"

namespace refhost::validate {

std::string withSystemLineEnds(const std::string& text) { return text; }

}  // namespace refhost::validate
