#!/usr/bin/env bash
# season-check.sh [YEARS]: builds the release tree and runs the long checks of the season over
# YEARS years (default 20) of the kit's world, week by week with every race run and booked:
# - tests/game/SeasonInvariantsTest.cpp: the planned-entrant counters against the horses after
#   every rebuild and year end, every week's entries and jockey bookings, the breeding stock,
#   and the stock of the world, which must keep at least half of each first-year figure;
# - tests/game/WindowlessYearsTest.cpp: the same years with and without the game's window leave
#   the same save at every year end.
# The two run side by side. When both passed over all the years it prints the stock of each
# year end; when either failed, or ran fewer years than asked, it prints what failed and no
# figure, and exits 1. The test suite runs them over 2 years and 1 year.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
years=${1:-20}
case $years in
  '' | *[!0-9]* | 0) echo "usage: $0 [YEARS], YEARS a number of years from 1" >&2; exit 2 ;;
esac
"$root/scripts/build.sh" release
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
tests=$root/build/bin/qv_tests_game
start=$(date +%s)
QV_SEASON_YEARS=$years "$tests" --gtest_filter='SeasonInvariantsTest.*' >"$out/season.txt" 2>&1 &
season=$!
QV_SEASON_YEARS=$years "$tests" --gtest_filter='WindowlessYearsTest.*' >"$out/window.txt" 2>&1 &
window=$!
failed=0
wait $season || failed=1
wait $window || failed=1
seconds=$(($(date +%s) - start))
# A run did its work when its one test passed and, for the season, every year end was reached.
for run in season window; do
  grep -q '^\[  PASSED  \] 1 test\.$' "$out/$run.txt" || failed=1
done
stocks=$(grep -c '^stock year ' "$out/season.txt" || true)
[ "$stocks" = "$years" ] || failed=1
if [ "$failed" != 0 ]; then
  for run in season window; do
    echo "--- $run"
    # Without the figures, and without the script's own lines of the windowed run's log.
    grep -v -e '^stock year ' -e '^\[[0-9]*\] > ' -e '^\[[0-9]*\] season week ' -e 'GameUiFixture.h:[0-9]*: Failure' \
      -e '^Failed$' "$out/$run.txt" | tail -n 60 || true
  done
  echo "the season check failed ($stocks of $years year ends reached)" >&2
  exit 1
fi
grep '^stock year ' "$out/season.txt"
echo "the same records with and without a window at each of the $years year ends"
echo "season check of $years years: ${seconds} s"
