// Instructions per run of every case, counted by callgrind in one pass of the native
// benchmark program: each case's runs are counted between two client requests, and each
// count is dumped under the case's name for bench/budgets.py to read. Instruction counts
// repeat to the instruction where times do not.
#pragma once

#include <string>

#include "bench/workload.h"

namespace bench {

// Under valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no: for every case
// whose name holds `only` (all when empty), a warm-up batch, then no runs at all and its
// counted runs, each dumped as "NAME<tab>RUNS<tab>FLOOR<tab>UNIT<tab>UNITS PER RUN".
// Outside valgrind the client requests do nothing.
void countInstructions(const Workload& workload, const std::string& only);

}  // namespace bench
