// The user's number format as the host's side sees it.
#pragma once

namespace host {

// The decimal separator of the user's number format: the locale's under Windows, "."
// natively.
char16_t decimalSeparator();

}  // namespace host
