#!/bin/bash
# Under the Xvfb fixture: a frame with three documents, two of them
# changed, is killed and one file deleted; the next start shows "File
# Recovery" (its screenshot is checked for a drawn grid), Recover brings
# back the two documents whose files are there, and their journals are
# deleted afterwards.
# Usage: recovery.sh FIXTURE_STATE PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
xvfb_use "$1"
scratch_with_program "$2"
here=$(cd "$(dirname "$0")" && pwd)
first= second=
cleanup() {
  [ -n "$first" ] && end_process "$first" 1
  [ -n "$second" ] && end_process "$second" 1
  rm -rf "$scratch"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

docs="$scratch/docs"
mkdir -p "$docs"
for name in changed kept gone; do printf 'first line\r\nsecond line\r\n' >"$docs/$name.txt"; done
written="$scratch/written.txt"
for name in edit count; do
  sed -e "s|@OUT@|$written|g" -e "s|@DOCS@|$docs|g" "$here/recovery/$name.cx.in" >"$scratch/$name.cx"
done
# The recovery journals in the temporary area (by their signature).
journals() {
  for file in $(find "$scratch/tmp" -type f 2>/dev/null | sort); do
    [ "$(head -c 7 "$file")" = "QVS-FRJ" ] && echo "$file"
  done
}

"$program" >"$scratch/first.out" 2>&1 &
first=$!
wait_until 30 window_of "$first" "Cadrel IDE" || fail "no frame window within 30 s"
timeout 30 "$program" "/runscript:$scratch/edit.cx" >/dev/null 2>&1
wait_until 30 grep -q edited "$written" || fail "the editing script did not finish within 30 s"
[ "$(tr -d "\r" <"$written")" = $'changed 00000000 00000000\nkept 00000000\ngone 00000000 00000000\nedited' ] ||
  fail "the editing script wrote: $(cat "$written")"
before=$(journals)
[ "$(echo "$before" | grep -c .)" = 3 ] || fail "journals written: $before"
kill -KILL "$first"
wait "$first" 2>/dev/null
first=
rm -f "$docs/gone.txt" "$written"

"$program" >"$scratch/second.out" 2>&1 &
second=$!
if wait_until 30 window_of "$second" "File Recovery"; then
  dialog=$(window_of "$second" "File Recovery")
  screenshot "$dialog" "$scratch/recovery.png" || fail "no screenshot of the dialog"
  colours=$(region_colours "$scratch/recovery.png" 400x150+10+30)
  [ "${colours:-0}" -gt 2 ] || fail "the dialog's grid shows nothing ($colours colours)"
  xdotool windowactivate --sync "$dialog" key Return 2>/dev/null || xdotool key --window "$dialog" Return
else
  fail "no \"File Recovery\" window within 30 s"
fi
wait_until 30 window_of "$second" "Cadrel IDE" || fail "no frame window after the recovery"
timeout 30 "$program" "/runscript:$scratch/count.cx" >/dev/null 2>&1
wait_until 30 grep -q windows "$written" || fail "the counting script did not finish within 30 s"
[ "$(tr -d "\r" <"$written")" = "windows 2" ] || fail "after the recovery: $(cat "$written")"
log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
# The listed journals are gone; the journal of the document whose file
# went was never listed (it cannot be recovered) and stays for the sweep
# of a later start. (The recovered documents have new journals of the
# second run.)
left=
for journal in $before; do [ -e "$journal" ] && left="$left $journal"; done
[ "$(echo $left | wc -w)" = 1 ] && grep -q "gone.txt" $left || fail "journals left of the first run:$left"
timeout 30 "$program" "/runscript:$here/file_exit.cx" >/dev/null 2>&1
if end_process "$second" 15; then
  wait "$second"
  second=
else
  second=
  fail "the frame did not end after FILE_EXIT"
fi
[ "$failed" != 0 ] && { cat "$scratch/second.out"; cat "$log"; }
exit $failed
