#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and its data, and plays. Only
# what playing needs is built (scripts/build.sh play: the game, the data kit and the data files,
# in the release tree build/); the test command builds the rest of the same tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" play
exec "$root/build/bin/quorvel" "$@"
