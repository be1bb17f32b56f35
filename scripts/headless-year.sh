#!/usr/bin/env bash
# scripts/headless-year.sh [OUT]: plays a whole game year on the headless driver and prints
# how long it took, the measure of the driver's speed. The run is scripts/headless-year.script:
# a new game's profile and opening up to the first broodmare in March, then every week to the
# first week of year 2 by the round of scripts/headless-year-week.script, with a frame at the
# first week of every month from April on. Every race is run and none is watched. A run that
# stops short of year 2, or that watched a race, fails and prints no figure. Beside the time it
# prints the run's processor time against its floor, the simulation of the races it ran (the
# driver runs each race the game booked again at the end and times it): the goal is at most 8
# times. A run whose floor simulated none, or not every race the game booked, fails. OUT
# (default build/year-run) keeps log.txt and the frames; COMPARE=DIR checks that they are the
# same as those of an earlier run in DIR (after a change meant to make the run faster): the same
# log, byte for byte, and the same pictures. Uses the release tree's driver and frame comparer
# (scripts/build.sh release first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/year-run}
driver=$root/build/bin/quorvel-headless
script=$root/scripts/headless-year.script
said=$(mktemp)
trap 'rm -f "$said"' EXIT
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
  echo "the run watched $watched race(s) (race scene start in $out/log.txt): the week's round no longer declines them" >&2
  exit 1
fi
# Every race the game booked is in the floor, run once.
read -r booked races < <(awk '{ v[$1] = $2 } END { print v["booked"] + 0, v["races"] + 0 }' "$out/race-times.txt")
if [ "$races" = 0 ] || [ "$races" != "$booked" ]; then
  echo "the floor simulated $races race(s) of the $booked the game booked: see $out/race-times.txt" >&2
  exit 1
fi
awk -v s="$start" -v e="$end" 'BEGIN { printf "a year headless: %.2f s\n", e - s }'
awk '{ v[$1] = $2 } END {
  printf "processor time %.2f s, %d races simulated in %.3f s: %.1f times the simulation of its races (goal at most 8)\n",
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
