#!/usr/bin/env bash
# Builds the release tree with the benchmarks and runs every one of them (or those whose name
# matches the filter given, a Google Benchmark regular expression), printing their figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_BENCH=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
filter=${1:-.}
status=0
# Every program that bench/CMakeLists.txt builds, in its order.
for bench in $(sed -n 's/^qv_benchmark(\([a-z_]*\).*/\1/p' "$root/bench/CMakeLists.txt"); do
  echo "=== $bench"
  "$root/build/bin/$bench" --benchmark_filter="$filter" || status=1
done
exit $status
