#!/usr/bin/env bash
# season-check.sh [YEARS]: builds the release tree and runs the long check of the season's
# invariants over YEARS years (default 20) of the kit's world, week by week: the planned-entrant
# counters against the horses after every rebuild and year end, and every week's entries and
# jockey bookings (tests/game/SeasonInvariantsTest.cpp). The test suite runs it over 2 years.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
years=${1:-20}
"$root/scripts/build.sh" release
QV_SEASON_YEARS=$years "$root/build/bin/qv_tests_game" --gtest_filter='SeasonInvariantsTest.*'
