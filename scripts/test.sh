#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, then builds and runs the whole test suite,
# once as a normal build (GCC) and once under AddressSanitizer and UndefinedBehaviorSanitizer
# (Clang, with the fuzz programs, each run over its seeds). Between the two, the long checks
# run in their cheapest form: a headless game year must reach year 2 (the season's own check
# runs 2 years in the suite). Last, the tests of the game's worker threads run under
# ThreadSanitizer, in a third tree that builds only them and what they link. Each phase ends
# with the seconds it took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}

phase_start=$SECONDS
phase_name=
phase() {
  [ -n "$phase_name" ] && echo "=== $phase_name: $((SECONDS - phase_start)) s"
  phase_name=$1
  phase_start=$SECONDS
  [ -n "$phase_name" ] && echo "=== $phase_name"
  return 0
}

phase "set-up"
"$root/scripts/setup.sh"

run_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# The sanitizer tree is configured while the release tree builds; it copies the release tree's
# data files instead of running the kit again.
asan_configure_log=$(mktemp)
trap 'rm -f "$asan_configure_log"' EXIT
QV_DATA_FROM="$root/build/bin" "$root/scripts/build.sh" asan --configure >"$asan_configure_log" 2>&1 &
asan_configure=$!

status=0
phase "release build"
"$root/scripts/build.sh" release
phase "release tests"
run_tests "$root/build" || status=1
phase "a headless year"
"$root/scripts/headless-year.sh" "$root/build/year-run" || status=1

phase "asan build"
if ! wait "$asan_configure"; then
  cat "$asan_configure_log"
  exit 1
fi
cmake --build "$root/build-asan" -j "$jobs"
phase "asan tests"
run_tests "$root/build-asan" || status=1
phase "tsan build"
"$root/scripts/build.sh" tsan
phase "tsan tests"
run_tests "$root/build-tsan" || status=1
phase ""
echo "=== all: $SECONDS s"
exit $status
