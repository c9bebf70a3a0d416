#include "refhost/validate/checks/check.h"

namespace refhost::validate {

Outcome skipped(std::string why) {
    Outcome out;
    out.status = Status::Skipped;
    out.detail = std::move(why);
    return out;
}

}  // namespace refhost::validate
