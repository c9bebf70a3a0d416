// The run as a JUnit XML report, the form CI servers read: one test suite for the library,
// one test case per check, a failed check with its failure, a skipped one with why.
#pragma once

#include <string>

#include "refhost/validate/report/run.h"

namespace refhost::validate {

std::string runJunit(const Run& run);

}  // namespace refhost::validate
