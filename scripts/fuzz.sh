#!/usr/bin/env bash
# Builds the libFuzzer targets with Clang into build-fuzz/ and runs each one over a copy of
# its seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   each target for SECONDS (default 60)
#   scripts/fuzz.sh --short [TARGET...]     each target for 10 seconds
# TARGET is a fuzz_<name> file name (fuzz_pack) or just <name>; by default all of fuzz/. Every
# target is built whichever run. Crashes are written to build-fuzz/artifacts/; the script exits
# 1 when any target failed, did not build, or ran no input, and then prints no figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}
seconds=60

case "${1:-}" in
  --short) seconds=10; shift ;;
  -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
  '' ) ;;
  *[!0-9]*) ;;  # not a number: a target name
  *) seconds=$1; shift ;;
esac
if [ "$seconds" -le 0 ]; then
  echo "fuzz.sh: the number of seconds must be positive" >&2
  exit 2
fi

all=()
for source in "$root"/fuzz/fuzz_*.cpp; do
  [ -e "$source" ] && all+=("$(basename "$source" .cpp)")
done
targets=()
if [ $# -eq 0 ]; then
  targets=("${all[@]}")
else
  for want in "$@"; do
    name=fuzz_${want#fuzz_}
    if [ ! -e "$root/fuzz/$name.cpp" ]; then
      echo "fuzz.sh: no fuzz target $want (have: ${all[*]})" >&2
      exit 2
    fi
    targets+=("$name")
  done
fi
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz.sh: no fuzz targets in $root/fuzz" >&2
  exit 2
fi

# The whole program is instrumented for coverage (fuzzer-no-link) and checked by the
# sanitizers, not only the target files; libFuzzer itself is linked into the targets.
dir="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON -DQV_SANITIZE=ON \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$dir" -j "$jobs" --target "${all[@]}"

mkdir -p "$dir/artifacts"
status=0
summary=()
for name in "${targets[@]}"; do
  work="$dir/corpus/$name"
  mkdir -p "$work"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -R "$root/fuzz/corpus/$name/." "$work/"
  fi
  echo "=== $name for ${seconds}s"
  said="$dir/$name.log"
  rc=0
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$dir/bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/$name-" "$work" >"$said" 2>&1 || rc=$?
  grep -e '^#[0-9]*.*\(INITED\|DONE\)' -e '^stat::number_of_executed_units' -e '^==[0-9]*==ERROR' \
    -e 'SUMMARY: ' "$said" || true
  # A run did its work when it ended by its time, found nothing and ran inputs.
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\)$/\1/p' "$said" | tail -n 1)
  if [ "$rc" != 0 ] || [ -z "$runs" ] || [ "$runs" -eq 0 ]; then
    echo "=== $name FAILED: see $said and $dir/artifacts/" >&2
    status=1
  else
    summary+=("$name: $runs inputs in ${seconds}s, corpus $(find "$work" -type f | wc -l) files")
  fi
done
if [ "$status" != 0 ]; then
  echo "fuzz.sh: a target failed; no figures" >&2
  exit 1
fi
printf '%s\n' "${summary[@]}"
