// Natively each separator is steered in turn through the plug-in's locale look-up.
#include "hostsim/number_format.h"
#include "tests/validation_test.h"

void validation_test::forEachUserSeparator(const std::function<void(char16_t)>& rules) {
    for (const char16_t separator : {u'.', u','}) {
        const hostsim::SteeredLocale locale(separator, 2);
        rules(separator);
    }
}
