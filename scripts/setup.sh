#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
# libespeak-ng-dev and espeak-ng-data (GPL-3) speak the jockeys' calls for the data kit at
# build time; only the kit links them, never the game.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libvorbis-dev libfreetype-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-ipafont-gothic fonts-ipafont-mincho
  xdg-utils dillo  # the help menu's pages: xdg-open hands them to dillo, which needs no desktop
  xvfb xauth xdotool imagemagick libespeak-ng-dev espeak-ng-data python3 universal-ctags lld)
# One query for every package: a query each took seconds on a machine whose package lists were
# not in the system's cache.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
