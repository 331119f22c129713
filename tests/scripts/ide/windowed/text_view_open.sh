#!/bin/bash
# Under the Xvfb fixture: a script handed to the running frame opens a file
# with TextViewOpenFile and gets the new edit window back; a file that is not
# there gives a null handle and a negative last error. The file opened is
# left as it was.
# Usage: text_view_open.sh FIXTURE_STATE PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
xvfb_use "$1"
scratch_with_program "$2"
here=$(cd "$(dirname "$0")" && pwd)
input=/tmp/cadrel_ide_text_view_open_input.txt
written=/tmp/cadrel_ide_text_view_open.txt
first=
cleanup() {
  [ -n "$first" ] && end_process "$first" 1
  rm -rf "$scratch" "$input" "$written"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
rm -f "$written" /tmp/cadrel_ide_text_view_open_missing.txt
printf 'first line\r\nsecond\tline\r\n' >"$input"
before=$(md5sum <"$input")

"$program" /nogui "/runscript:$here/cancel_to_window.cx" >"$scratch/first.out" 2>&1 &
first=$!
wait_until 30 window_of "$first" "Cadrel IDE" || fail "no frame window within 30 s"
timeout 30 "$program" "/runscript:$here/open_in_frame.cx" >/dev/null 2>&1
wait_until 30 grep -q missing "$written" || fail "the script wrote no second line within 30 s"
expected=$'window 1 last error 1\nmissing 1 error 1'
[ "$(tr -d "\r" <"$written" 2>/dev/null)" = "$expected" ] || fail "the script wrote: $(od -c "$written" 2>/dev/null | head -5)"
[ "$(md5sum <"$input")" = "$before" ] || fail "opening changed the file"
timeout 30 "$program" "/runscript:$here/file_exit.cx" >/dev/null 2>&1
if end_process "$first" 15; then
  wait "$first"
  first=
else
  first=
  fail "the frame did not end after FILE_EXIT"
fi
if [ "$failed" != 0 ]; then
  cat "$scratch/first.out"
  log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
  [ -n "$log" ] && tail -n 40 "$log"
fi
exit $failed
