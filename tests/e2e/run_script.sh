#!/usr/bin/env bash
# run_script.sh DRIVER SCRIPT OUTDIR: runs the game on the headless back end with SCRIPT and
# checks the run against SCRIPT's .expect file:
#   exit N          the driver's exit code
#   log TEXT        a log line containing TEXT, after the previous one matched
#   frame NAME      OUTDIR/NAME.png exists and is a PNG of the whole window
#   without NAME    (read before the run) the game runs on a program folder that lacks NAME
set -u
driver=$1 script=$2 out=$3
expect="${script%.script}.expect"
rm -rf "$out" && mkdir -p "$out"
data=()
left_out=$(sed -n 's/^without //p' "$expect")
if [ -n "$left_out" ]; then
  # The driver's folder with every entry linked in but the ones left out.
  program=$(cd "$(dirname "$driver")" && pwd)
  mkdir -p "$out/data"
  for entry in "$program"/*; do
    name=$(basename "$entry")
    grep -qxF -- "$name" <<<"$left_out" || ln -s "$entry" "$out/data/$name"
  done
  data=(--data "$out/data")
fi
"$driver" --script "$script" --out "$out" "${data[@]}" >"$out/stdout.txt" 2>"$out/stderr.txt"
code=$?
fail() { echo "FAIL: $*"; echo "--- log"; cat "$out/log.txt" 2>/dev/null; echo "--- stderr"; cat "$out/stderr.txt"; exit 1; }
line=0
while IFS= read -r rule || [ -n "$rule" ]; do
  case "$rule" in
    ""|"#"*) continue ;;
    "exit "*) [ "$code" = "${rule#exit }" ] || fail "exit code $code, expected ${rule#exit }" ;;
    "log "*)
      text=${rule#log }
      found=$(tail -n +$((line + 1)) "$out/log.txt" | grep -n -F -m1 -- "$text" | cut -d: -f1)
      [ -n "$found" ] || fail "no log line with '$text' after line $line"
      line=$((line + found)) ;;
    "without "*) ;;
    "frame "*)
      png="$out/${rule#frame }.png"
      [ -s "$png" ] || fail "missing frame $png"
      head -c 8 "$png" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "$png is not a PNG" ;;
    *) fail "unknown rule: $rule" ;;
  esac
done < "$expect"
echo "ok: $(basename "$script")"
