#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, then builds and runs the whole test suite,
# once as a normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}
"$root/scripts/setup.sh"
status=0
for kind in release asan; do
  echo "=== $kind build"
  "$root/scripts/build.sh" "$kind"
  dir="$root/build"; [ "$kind" = asan ] && dir="$root/build-asan"
  echo "=== $kind tests"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" || status=1
done
exit $status
