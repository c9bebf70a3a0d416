// A check's cases: the first that broke its rule is the one its outcome names.
#include "refhost/validate/checks/check.h"

namespace refhost::validate {

bool Verdict::expect(bool held, std::string_view what, std::string_view expected, std::string_view got) {
    ++cases_;
    if (held) return true;
    if (failedCases_++ == 0) {
        what_ = what;
        expected_ = expected;
        got_ = got;
    }
    return false;
}

Outcome Verdict::outcome(std::string note) const {
    Outcome out;
    out.cases = cases_;
    out.failedCases = failedCases_;
    out.notChecked = notChecked_;
    if (failedCases_ == 0) {
        out.detail = std::move(note);
        return out;
    }
    out.status = Status::Failed;
    out.detail = what_;
    out.expected = expected_;
    out.got = got_;
    return out;
}

}  // namespace refhost::validate
