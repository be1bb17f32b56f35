#!/usr/bin/env bash
# scripts/update-goldens.sh [PATTERN]: takes what the game now draws and does as the goldens,
# after a change that is meant to alter them: builds the release tree, runs the tests whose
# names match PATTERN (a ctest -R expression; default: every test) with QV_UPDATE_GOLDEN=1,
# which writes the golden pictures, the weekly dump and the end-to-end logs and frames under
# tests/golden/ instead of comparing with them, and lists what changed, or says that no golden
# changed. Look at the changed pictures and read the diff before committing them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QV_JOBS:-$(nproc 2>/dev/null || echo 2)}
"$root/scripts/build.sh" release
QV_UPDATE_GOLDEN=1 ctest --test-dir "$root/build" -j "$jobs" --output-on-failure ${1:+-R "$1"}
changed=$(git -C "$root" status --short -- tests/golden)
if [ -n "$changed" ]; then
  echo "$changed"
else
  echo "no golden changed"
fi
