#!/usr/bin/env bash
# scripts/format.sh [--check] [--base REF] [FILE...]: the tree's style (.clang-format).
#
# Without files: the lines that differ from REF (default main; committed or not) in C++
# sources are formatted; the rest of each file is left as it stands, since the tree as a whole
# predates the style file. With files: those whole files.
# --check changes nothing: it prints what would change and exits 1 when anything would.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
check=0
base=main
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --check) check=1 ;;
    --base) [ $# -ge 2 ] || { echo "format.sh: --base needs a commit" >&2; exit 2; }; base=$2; shift ;;
    -h|--help) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "format.sh: unknown option $1" >&2; exit 2 ;;
    *) files+=("$1") ;;
  esac
  shift
done

if ! command -v clang-format >/dev/null || ! command -v git-clang-format >/dev/null; then
  echo "Installing: clang-format"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang-format ||
    { "${sudo_cmd[@]}" apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends clang-format; }
fi

cd "$root"
if [ ${#files[@]} -gt 0 ]; then
  if [ $check -eq 1 ]; then
    status=0
    for f in "${files[@]}"; do
      if ! clang-format --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -; then status=1; fi
    done
    exit $status
  fi
  clang-format --style=file -i "${files[@]}"
  exit 0
fi

fork=$(git merge-base "$base" HEAD) || { echo "format.sh: no common commit with $base" >&2; exit 2; }
extensions=h,cpp,inc
if [ $check -eq 1 ]; then
  out=$(git clang-format --style=file --extensions "$extensions" --diff "$fork" -- 2>&1) || true
  case "$out" in
    diff*|*"--- "*) printf '%s\n' "$out"; echo "format.sh: run scripts/format.sh to format these lines" >&2; exit 1 ;;
    *) echo "format.sh: the changed lines follow the style" ;;
  esac
  exit 0
fi
git clang-format --style=file --extensions "$extensions" --force "$fork" --
