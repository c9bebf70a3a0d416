#!/usr/bin/env bash
# Instructions per run of benchmark cases, counted by callgrind: each case runs 0 and N
# times in the native benchmark program, and the difference is divided by N. Repeatable
# where timings are not.   bench/instructions.sh BUILD_DIR N "CASE" ["CASE" ...]
set -euo pipefail
build=$1 runs=$2
shift 2
total() {
  local out
  out=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file="$out" "$build/kovask_bench" --case="$1" --runs="$2" >/dev/null 2>&1
  callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
  rm -f "$out"
}
for name in "$@"; do
  base=$(total "$name" 0)
  more=$(total "$name" "$runs")
  printf '%-36s %10d instructions per run\n' "$name" $(( (more - base) / runs ))
done
