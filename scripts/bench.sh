#!/usr/bin/env bash
# Builds the release tree with the benchmarks and runs them.
#   scripts/bench.sh [FILTER]   every benchmark (or those whose name matches FILTER, a Google
#                               Benchmark regular expression), printing their figures
#   scripts/bench.sh --table    the rows of bench/table.txt, each the median of repeated runs
#                               pinned to one processor, printed as the README's table; each row
#                               that misses its goal (or gave no figure) is named, and then alone
#                               the exit status is 1
# QV_BENCH_CPU names the processor (default the last one this script may run on, so that a caller
# confined by taskset keeps the benchmarks inside its own), QV_BENCH_REPETITIONS the runs
# (default 7).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release >&2
status=0
if [ "${1:-}" = --table ]; then
  cpu=${QV_BENCH_CPU:-$(python3 -c 'import os; print(max(os.sched_getaffinity(0)))')}
  repetitions=${QV_BENCH_REPETITIONS:-7}
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  # Each program runs once, with a filter naming exactly the benchmarks of its rows.
  rows=$(grep -v '^[[:space:]]*\(#\|$\)' "$root/bench/table.txt" | awk -F'|' '{gsub(/ /, "", $1); gsub(/ /, "", $2); print $1 " " $2}')
  for program in $(echo "$rows" | cut -d' ' -f1 | awk '!seen[$0]++'); do
    names=$(echo "$rows" | awk -v p="$program" '$1 == p {print $2}' | sed 's/[.]/[.]/g' | paste -sd'|')
    echo "=== $program" >&2
    taskset -c "$cpu" "$root/build/bin/$program" --benchmark_filter="^($names)\$" \
      --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
      --benchmark_out="$out/$program.json" --benchmark_out_format=json >&2 ||
      echo "=== $program failed: its rows without a figure miss their goals" >&2
  done
  python3 "$root/scripts/bench-table.py" "$root/bench/table.txt" "$out" || status=1
  exit $status
fi
filter=${1:-.}
# Every program that bench/CMakeLists.txt builds, in its order.
for bench in $(sed -n 's/^qv_benchmark(\([a-z_]*\).*/\1/p' "$root/bench/CMakeLists.txt"); do
  echo "=== $bench"
  "$root/build/bin/$bench" --benchmark_filter="$filter" || status=1
done
exit $status
