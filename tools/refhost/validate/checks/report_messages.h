// The messages of a report as the host window received them: whether they are one report
// of a given condition, and how they read in a verdict.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hostsim/host_window.h"

namespace refhost::validate {

// "1029 (wParam 10000), 1028 \"0101;...\", 1030 ...", or "no message".
std::string describe(const std::vector<hostsim::WindowMessage>& messages);

// Whether `messages` are one report of `condition` ("Handle=0, error = 1"): 1029 with
// wParam 10000 asks for the buffer, 1028 and 1030 show it by its address; the text is
// "0101;", the library's file name, "; " and the condition, and nothing after its NUL is
// written. The file name is the one the library was built as, which a renamed file keeps:
// any name without a ";".
bool isReport(const std::vector<hostsim::WindowMessage>& messages, const hostsim::HostWindow& window,
              std::string_view condition);

// The form a verdict expects: "1029 (wParam 10000), 1028 and 1030 with \"0101;<file>; <condition>\" ...".
std::string reportExpected(std::string_view condition);

}  // namespace refhost::validate
