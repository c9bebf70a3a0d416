/*
 * Translates a check's status to its word and back, and builds the outcome of a skipped check.
 */
#include "refhost/validate/checks/outcome.h"

namespace refhost::validate {
namespace {

// Indexed by the enum's value, so the order must stay that of Status: Skipped is 2, "skipped".
constexpr const char* kWords[] = {"passed", "failed", "skipped"};
constexpr Status kStatuses[] = {Status::Passed, Status::Failed, Status::Skipped};

}  // namespace

const char* statusWord(Status status) { return kWords[static_cast<int>(status)]; }

Status statusNamed(std::string_view word) {
    for (const Status status : kStatuses) {
        if (word == statusWord(status)) return status;
    }
    return Status::Failed;
}

Outcome skipped(std::string why) {
    Outcome out;
    out.status = Status::Skipped;
    out.detail = std::move(why);
    return out;
}

}  // namespace refhost::validate
