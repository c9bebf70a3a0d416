// The registry: every check of every group, in the order they run.
#include <vector>

#include "refhost/validate/checks/check.h"

namespace refhost::validate {

// Built on the first call and unchanged afterwards, so the span and the pointers findCheck gives
// stay valid. A new group runs only once it is listed here.
std::span<const Check> checks() {
    static const std::vector<Check> all = [] {
        std::vector<Check> list;
        for (const auto group : {frameChecks(), frameAnswerChecks(), attachChecks(), reportChecks(), paletteChecks(),
                                 bitmapChecks(), itemChecks(), expansionChecks(), vectorChecks(), valueChecks(),
                                 capacityChecks(), errorChecks(), threadChecks(), kovaskChecks()}) {
            list.insert(list.end(), group.begin(), group.end());
        }
        return list;
    }();
    return all;
}

// The match is exact and case-sensitive; nullptr when no check has the name.
const Check* findCheck(std::string_view name) {
    for (const Check& check : checks()) {
        if (name == check.name) return &check;
    }
    return nullptr;
}

}  // namespace refhost::validate
