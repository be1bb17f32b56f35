#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh [release|play|asan|tsan] [--configure] ; the
# data kit runs as part of the build and fills the tree's bin/ folder. --configure only
# configures. play is the release tree with only what playing needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
configure_only=0
[ "${2:-}" = --configure ] && configure_only=1
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}
compiler=
targets=()
case "$kind" in
  # The benchmarks are built with the release tree, so that they keep building; scripts/bench.sh
  # runs them. Line tables (-g1) give backtraces and profiles their functions and lines; full
  # debug information (variables, types) makes the optimised compiles a third slower.
  release|play)
    dir="$root/build"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DQV_BENCH=ON)
    # Playing builds the game, the data kit and the data files, and no test, benchmark or check
    # of the headers; the release tree is configured the same, so the test command goes on from
    # what playing built.
    if [ "$kind" = play ]; then targets=(--target quorvel kit); fi ;;
  # The sanitizer tree is built with Clang, the compiler of scripts/fuzz.sh, and builds the
  # fuzz programs too, so that they keep linking (its tests run each over its seeds) without a
  # third tree; its goldens then also show that both compilers make the same worlds. It takes
  # its data files from the release tree's kit when that exists (or from QV_DATA_FROM, a
  # program folder that will have them when this tree builds). Line tables (-g1) are all its
  # reports need; full debug information nearly doubles the time of the largest compiles.
  asan) dir="$root/build-asan"; compiler=clang
        flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DQV_SANITIZE=ON -DQV_FUZZ=ON)
        data_from=${QV_DATA_FROM:-}
        [ -z "$data_from" ] && [ -f "$root/build/bin/.kit-stamp" ] && data_from="$root/build/bin"
        [ -n "$data_from" ] && flags+=("-DQV_DATA_FROM=$data_from") ;;
  # ThreadSanitizer cannot share a tree with AddressSanitizer: a third tree, also built with
  # Clang, that builds only the tests of the game's worker threads (tests/threads) and the
  # libraries they link, and copies the release tree's data files (QV_DATA_FROM as above).
  # Unoptimised, it compiles in less than half the time of -O1, and its tests take seconds
  # either way.
  tsan) dir="$root/build-tsan"; compiler=clang
        flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O0" -DQV_TSAN=ON)
        targets=(--target qv_tests_threads kit)
        data_from=${QV_DATA_FROM:-$root/build/bin}
        flags+=("-DQV_DATA_FROM=$data_from") ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
if [ "$compiler" = clang ]; then
  # CMake keeps the compiler a tree was first configured with: a tree an older checkout made
  # with GCC is configured again from the start.
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$dir/CMakeCache.txt"; then
    echo "$dir was configured with another compiler: configuring it again with Clang"
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  export CC=clang CXX=clang++
fi
cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}" >/dev/null
[ "$configure_only" = 1 ] || cmake --build "$dir" -j "$jobs" "${targets[@]}"
