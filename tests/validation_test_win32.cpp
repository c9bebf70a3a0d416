// Under Windows the separator is the user's, as the run's Wine prefix sets it.
#include "hostsim/number_format.h"
#include "tests/validation_test.h"

void validation_test::forEachUserSeparator(const std::function<void(char16_t)>& rules) {
    rules(hostsim::decimalSeparator());
}
