#!/usr/bin/env bash
# run_script.sh DRIVER SCRIPT OUTDIR GOLDENDIR COMPARE PREPARE: runs the game on the headless back end
# with SCRIPT and checks the run against SCRIPT's .expect file and the goldens in GOLDENDIR:
#   exit N          the driver's exit code
#   log TEXT        a log line containing TEXT, after the previous one matched
#   frame NAME      OUTDIR/NAME.png, a PNG of the whole window, is the picture GOLDENDIR/NAME.png
#                   (COMPARE is qv-frame-compare, which compares every frame of the run at once)
#   without NAME    (read before the run) the game runs on a program folder that lacks NAME
#   prepare NAME    (read before the run) PREPARE (qv-e2e-prepare) writes the saved game NAME
#                   into slot 1 of the run's user data first
# and no log line says that a message the game asked for has no text,
# and the whole log, without the virtual times, is GOLDENDIR/log.txt. With QV_UPDATE_GOLDEN=1
# the log and the named frames are copied into GOLDENDIR instead of being compared: a frame
# only when its pixels differ from its golden's (so a golden moves only when what it shows
# does, whatever encoder wrote either), and what the .expect no longer names is removed.
set -u
driver=$1 script=$2 out=$3 golden=$4 compare=$5 prepare=${6:-}
expect="${script%.script}.expect"
update=${QV_UPDATE_GOLDEN:-0}
rm -rf "$out" && mkdir -p "$out"
data=()
left_out=$(sed -n 's/^without //p' "$expect")
if [ -n "$left_out" ]; then
  # The driver's folder with every entry linked in but the ones left out.
  program=$(cd "$(dirname "$driver")" && pwd)
  # Two commands, not a few per entry: the folder holds many entries, and each process
  # started counts on a busy machine.
  mkdir -p "$out/data"
  ln -s "$program"/* "$out/data/"
  while IFS= read -r name; do
    [ -n "$name" ] && rm -f -- "$out/data/$name"
  done <<<"$left_out"
  data=(--data "$out/data")
fi
prepared=$(sed -n 's/^prepare //p' "$expect")
if [ -n "$prepared" ]; then
  program=$(cd "$(dirname "$driver")" && pwd)
  "$prepare" "$prepared" "$out/userdata" "$program" >"$out/prepare.txt" 2>&1 || { cat "$out/prepare.txt"; echo "FAIL: prepare $prepared"; exit 1; }
fi
"$driver" --script "$script" --out "$out" "${data[@]}" >"$out/stdout.txt" 2>"$out/stderr.txt"
code=$?
fail() { echo "FAIL: $*"; echo "--- log"; cat "$out/log.txt" 2>/dev/null; echo "--- stderr"; cat "$out/stderr.txt"; exit 1; }
failed=()

# The log as a person compares it: the same lines without their times, which move whenever
# a step before them takes a millisecond more.
sed 's/^\[[0-9]*\] //' "$out/log.txt" >"$out/log-without-times.txt" 2>/dev/null || fail "no log.txt"
if [ "$update" = 1 ]; then
  mkdir -p "$golden"
  if ! cmp -s "$golden/log.txt" "$out/log-without-times.txt"; then
    cp "$out/log-without-times.txt" "$golden/log.txt"
    echo "golden written: $golden/log.txt"
  fi
elif [ ! -f "$golden/log.txt" ]; then
  failed+=("no golden log $golden/log.txt (QV_UPDATE_GOLDEN=1 makes it)")
elif ! cmp -s "$golden/log.txt" "$out/log-without-times.txt"; then
  echo "--- the log differs from its golden (- golden, + this run):"
  diff -u "$golden/log.txt" "$out/log-without-times.txt" | tail -n +3 | head -n 60
  failed+=("the log differs from $golden/log.txt (this run's: $out/log-without-times.txt)")
fi

# The rules are checked in this one process, and the frames compared in one run of COMPARE:
# under the sanitizers every process started costs a good part of a second. The log holds CP932
# text: this shell matches its lines byte for byte (the variable is not passed on).
LC_ALL=C
mapfile -t log_lines <"$out/log.txt"
line=0
pairs=()
named=()
while IFS= read -r rule || [ -n "$rule" ]; do
  case "$rule" in
    ""|"#"*) continue ;;
    "exit "*) [ "$code" = "${rule#exit }" ] || fail "exit code $code, expected ${rule#exit }" ;;
    "log "*)
      text=${rule#log }
      found=
      for ((i = line; i < ${#log_lines[@]}; ++i)); do
        if [[ ${log_lines[i]} == *"$text"* ]]; then found=$i; break; fi
      done
      [ -n "$found" ] || fail "no log line with '$text' after line $line"
      line=$((found + 1)) ;;
    "without "*|"prepare "*) ;;
    "frame "*)
      frame=${rule#frame }
      png="$out/$frame.png"
      [ -s "$png" ] || fail "missing frame $png"
      signature=
      IFS= read -r -d '' -n 8 signature <"$png" || true
      [ "$signature" = $'\x89PNG\r\n\x1a\n' ] || fail "$png is not a PNG"
      if [ "$update" = 1 ]; then
        named+=("$frame.png")
        if [ -f "$golden/$frame.png" ]; then
          pairs+=("$golden/$frame.png" "$png")
        else
          cp "$png" "$golden/$frame.png"
          echo "golden written: $golden/$frame.png"
        fi
      elif [ ! -f "$golden/$frame.png" ]; then
        failed+=("no golden frame $golden/$frame.png (QV_UPDATE_GOLDEN=1 makes it)")
      else
        pairs+=("$golden/$frame.png" "$png")
      fi ;;
    *) fail "unknown rule: $rule" ;;
  esac
done < "$expect"
# Whatever the goldens say, every message the game asked for has a text of its own.
for log_line in "${log_lines[@]}"; do
  [[ $log_line == *"] message "*" has no text" ]] && failed+=("${log_line#*] } (data/messages)")
done
if [ "$update" = 1 ]; then
  # The frames whose pixels changed (or whose golden cannot be read) are taken; COMPARE names
  # each by this run's picture.
  if [ ${#pairs[@]} -gt 0 ] && ! differences=$("$compare" "${pairs[@]}"); then
    while IFS= read -r difference; do
      png=${difference%%: *}
      cp "$png" "$golden/$(basename "$png")"
      echo "golden written: $golden/$(basename "$png")"
    done <<<"$differences"
  fi
  pairs=()
  for file in "$golden"/*; do
    name=$(basename "$file")
    [ -e "$file" ] && [ "$name" != log.txt ] || continue
    [[ " ${named[*]} " == *" $name "* ]] || { rm -f -- "$file"; echo "golden removed: $file"; }
  done
fi
if [ ${#pairs[@]} -gt 0 ] && ! differences=$("$compare" "${pairs[@]}"); then
  # A line for each frame that is not its golden: "this run's picture: what differs".
  while IFS= read -r difference; do
    failed+=("frame $difference")
  done <<<"$differences"
fi
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAIL: %s\n' "${failed[@]}"
  echo "(scripts/update-goldens.sh takes this run's log and frames as the goldens when the change is meant)"
  exit 1
fi
echo "ok: $(basename "$script")"
