#!/usr/bin/env bash
# scripts/headless-year.sh [OUT]: plays a whole game year on the headless driver and prints
# how long it took, the measure of the driver's speed. The run starts as the end-to-end
# script two_new_years does (最初から, the whole profile and the opening, up to the first
# broodmare in March), then ends week after week with a round of clicks of its own until the
# first week of year 2, with a frame at the first week of every month from April on. Every
# race is run and none is watched. A run that stops short of year 2, or that watched a race,
# fails and prints no figure. Beside the time it prints the run's processor time
# against its floor, the bare simulation of the races it ran (the driver simulates each once
# more, timed, and leaves that out of the run's time): the goal is at most 3 times. OUT
# (default build/year-run) keeps log.txt and the frames; COMPARE=DIR checks that they are the
# same as those of an earlier run in DIR (after a change meant to make the run faster): the
# same log, byte for byte, and the same pictures. Uses the release tree's driver and frame
# comparer (scripts/build.sh release first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/year-run}
driver=$root/build/bin/quorvel-headless
script=$(mktemp)
said=$(mktemp)
trap 'rm -f "$script" "$said"' EXIT
# The start, the profile and the opening: the e2e script up to its weeks. A script changed so
# that this is not found fails here rather than playing something else.
e2e=$root/tests/e2e/scripts/two_new_years.script
weeks='^# The rest of the two years'
if ! grep -q "$weeks" "$e2e"; then
  echo "$e2e no longer has the line '$weeks': say here where its opening ends" >&2
  exit 1
fi
sed "/$weeks/,\$d" "$e2e" >"$script"
# The round that ends each week. It is the e2e script's round (今週終了 and Yes; 決定 for the
# entries; 見送り and Yes for a followed race; a right click to close a card, the month's
# results or a list, or on the home screen to end the week, and Enter for Yes; キャンセル),
# except that Esc follows each right click: the race-day views, which may come up a few clicks
# later than the round expects (the race day's talks and the secretary's words before a second
# followed race take clicks of their own), ask on a right click whether the race starts, and
# Esc says No where Enter would have the race watched. What the right click's Yes did
# elsewhere is done by clicks instead: 今週終了 still ends the week, and 閉じる closes the
# month's results (740 52) and the year-end list of broodmares' values (624 244).
body=$(cat <<'ROUND'
  click 728 484
  wait 1000
  key enter
  wait 1000
  click 644 284
  wait 1000
  click 764 468
  wait 1000
  key enter
  wait 1000
  click 400 240
  wait 1000
  rclick 400 60
  wait 1000
  key esc
  wait 1000
  key enter
  wait 1000
  click 400 265
  wait 1000
  rclick 400 240
  wait 1000
  key esc
  wait 1000
  key enter
  wait 1000
  rclick 400 240
  wait 1000
  key esc
  wait 1000
  key enter
  wait 1000
  click 748 20
  wait 1000
  key enter
  wait 1000
  click 740 52
  wait 1000
  click 624 244
  wait 1000
ROUND
)
for month in 4 5 6 7 8 9 10 11 12 13; do
  if [ "$month" = 13 ]; then until_text="weekly update 2/1/1"; else until_text="weekly update 1/$month/1"; fi
  printf 'repeat 400 until "%s"\n%s\nend\nframe month%02d\n' "$until_text" "$body" "$month" >>"$script"
done
echo quit >>"$script"
# Only a folder of an earlier run (or an empty one) is cleared.
if [ -d "$out" ] && [ ! -f "$out/log.txt" ] && [ -n "$(ls -A "$out")" ]; then
  echo "$out holds something else than a run; give another folder" >&2
  exit 2
fi
rm -rf "$out"
start=$(date +%s.%N)
"$driver" --script "$script" --out "$out" --time-races "$out/race-times.txt" >"$said" 2>&1 || {
  cat "$said" >&2
  tail -n 5 "$out/log.txt" >&2
  echo "the run failed: see $out/log.txt" >&2
  exit 1
}
end=$(date +%s.%N)
# The log, not only the driver's exit, tells whether the year was played.
if ! grep -q '^\[[0-9]*\] weekly update 2/1/1 ' "$out/log.txt"; then
  echo "the run stopped short of year 2 (last: $(grep 'weekly update ' "$out/log.txt" | tail -n 1)): see $out/log.txt" >&2
  exit 1
fi
# The figure is that of a year in which no race is watched.
watched=$(grep -c '^\[[0-9]*\] race scene start$' "$out/log.txt" || true)
if [ "$watched" != 0 ]; then
  echo "the run watched $watched race(s) (race scene start in $out/log.txt): the round of clicks no longer declines them" >&2
  exit 1
fi
awk -v s="$start" -v e="$end" 'BEGIN { printf "a year headless: %.2f s\n", e - s }'
awk '{ v[$1] = $2 } END {
  printf "processor time %.2f s, %d races simulated in %.3f s: %.1f times the bare simulation (goal at most 3)\n",
    v["run_s"], v["races"], v["simulation_s"], (v["simulation_s"] > 0 ? v["run_s"] / v["simulation_s"] : 0) }' "$out/race-times.txt"
grep -c . "$out/log.txt" | sed 's/^/log lines: /'
if [ -n "${COMPARE:-}" ]; then
  same=1
  cmp -s "$COMPARE/log.txt" "$out/log.txt" || { echo "the log differs from $COMPARE/log.txt"; same=0; }
  # Frames are compared as pictures, pixel for pixel (as the end-to-end tests do), so that a run
  # whose PNG files are written otherwise still compares with an earlier one.
  pairs=()
  for frame in "$COMPARE"/*.png; do pairs+=("$frame" "$out/$(basename "$frame")"); done
  if [ ${#pairs[@]} -gt 0 ] && ! differences=$("$root/build/bin/qv-frame-compare" "${pairs[@]}" 2>&1); then
    echo "$differences"
    same=0
  fi
  [ "$same" = 1 ] && echo "the same log and frames as $COMPARE"
fi
