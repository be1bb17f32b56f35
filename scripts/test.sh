#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, then builds and runs the whole test suite,
# once as a normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# The release tests run while the sanitizer tree builds: each leaves cores idle that the other
# fills (the end of a build is a few long links; the end of a test run a few long tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}
"$root/scripts/setup.sh"

run_tests() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

# The sanitizer tree is configured while the release tree builds; it copies the release tree's
# data files instead of running the kit again.
asan_configure_log=$(mktemp)
QV_DATA_FROM="$root/build/bin" "$root/scripts/build.sh" asan --configure >"$asan_configure_log" 2>&1 &
asan_configure=$!

echo "=== release build"
"$root/scripts/build.sh" release
release_log="$root/build/release-tests.log"
run_tests "$root/build" >"$release_log" 2>&1 &
release_tests=$!

echo "=== asan build"
asan_built=0
if wait "$asan_configure"; then
  cmake --build "$root/build-asan" -j "$jobs" && asan_built=1
else
  cat "$asan_configure_log"
fi
rm -f "$asan_configure_log"

status=0
wait "$release_tests" || status=1
echo "=== release tests"
cat "$release_log"
if [ "$asan_built" = 1 ]; then
  echo "=== asan tests"
  run_tests "$root/build-asan" || status=1
else
  echo "=== asan tests: not run, the sanitizer build failed"
  status=1
fi
exit $status
