#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine, builds the game and its data, and plays.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" release
exec "$root/build/bin/quorvel" "$@"
