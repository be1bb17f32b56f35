#!/usr/bin/env bash
# scripts/headless-year.sh [OUT]: plays a whole game year on the headless driver and prints
# how long it took, the measure of the driver's speed. The run starts as the end-to-end
# script new_game_save_and_load does (最初から and the whole profile), then ends week after
# week until the first week of year 2, with a frame at the first week of every month. OUT
# (default build/year-run) keeps log.txt and the frames; COMPARE=DIR checks that they are
# the same as those of an earlier run in DIR (after a change meant to make the run faster).
# Uses the release tree's driver (scripts/build.sh release first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/year-run}
driver=$root/build/bin/quorvel-headless
script=$(mktemp)
said=$(mktemp)
trap 'rm -f "$script" "$said"' EXIT
# The start and the profile: the e2e script up to its first week.
sed '/^# The first week/,$d' "$root/tests/e2e/scripts/new_game_save_and_load.script" >"$script"
for month in 2 3 4 5 6 7 8 9 10 11 12 13; do
  if [ "$month" = 13 ]; then until_text="weekly update 2/1/1"; else until_text="weekly update 1/$month/1"; fi
  # 今週終了 and Yes; a right click closes the new year's lists, as in the end-to-end script
  # two_new_years.
  printf 'repeat 400 until "%s"\n  click 728 484\n  wait 700\n  key enter\n  wait 700\n  rclick 400 240\n  wait 700\nend\nframe month%02d\n' "$until_text" "$month" >>"$script"
done
echo quit >>"$script"
# Only a folder of an earlier run (or an empty one) is cleared.
if [ -d "$out" ] && [ ! -f "$out/log.txt" ] && [ -n "$(ls -A "$out")" ]; then
  echo "$out holds something else than a run; give another folder" >&2
  exit 2
fi
rm -rf "$out"
TIMEFORMAT="a year headless: %R s (user %U s, system %S s)"
time "$driver" --script "$script" --out "$out" >"$said" 2>&1 || {
  cat "$said" >&2
  echo "the run failed: see $out/log.txt" >&2
  exit 1
}
grep -c . "$out/log.txt" | sed 's/^/log lines: /'
if [ -n "${COMPARE:-}" ]; then
  same=1
  cmp -s "$COMPARE/log.txt" "$out/log.txt" || { echo "the log differs from $COMPARE/log.txt"; same=0; }
  for frame in "$COMPARE"/*.png; do
    cmp -s "$frame" "$out/$(basename "$frame")" || { echo "$(basename "$frame") differs"; same=0; }
  done
  [ "$same" = 1 ] && echo "the same log and frames as $COMPARE"
fi
