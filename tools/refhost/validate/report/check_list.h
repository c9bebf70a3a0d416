// `refhost validate --list`: every check the registry holds, with the strictness it runs
// from and what it checks, as text and as JSON.
#pragma once

#include <string>

#include "refhost/output/json.h"

namespace refhost::validate {

std::string checkList();
Json checkListJson();

}  // namespace refhost::validate
