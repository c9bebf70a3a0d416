// The run in the reference host's JSON (its keys: docs/refhost-json.md).
#pragma once

#include "refhost/output/json.h"
#include "refhost/validate/report/run.h"

namespace refhost::validate {

Json runJson(const Run& run);

}  // namespace refhost::validate
