#!/bin/bash
# Under the Xvfb fixture: a script handed to the running frame opens a file
# by FILE_OPEN's "Filename" parameter (its response names the file; the
# second time the window is found open and nothing new opens), then runs
# the File New commands, each opening one text edit window.
# Usage: open_commands.sh FIXTURE_STATE PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
xvfb_use "$1"
scratch_with_program "$2"
here=$(cd "$(dirname "$0")" && pwd)
first=
cleanup() {
  [ -n "$first" ] && end_process "$first" 1
  rm -rf "$scratch"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

written="$scratch/open.txt"
input="$scratch/notes.txt"
printf 'first line\r\nsecond line\r\n' >"$input"
sed -e "s|@OUT@|$written|g" -e "s|@FILE@|$input|g" "$here/open_commands/open_commands.cx.in" >"$scratch/open_commands.cx"

"$program" >"$scratch/first.out" 2>&1 &
first=$!
wait_until 30 window_of "$first" "Cadrel IDE" || fail "no frame window within 30 s"
timeout 30 "$program" "/runscript:$scratch/open_commands.cx" >/dev/null 2>&1
wait_until 60 grep -q done "$written" || fail "the script did not finish within 60 s"
# The text view adds the windows it made to the response; their handles
# are masked (only theirs: the scratch folder's random name may hold "0x").
expected="open 00000000 'Filename: $input; ClientWindow: 0x#; FirstWindow: 0x#' 1
again 00000000 'Filename: $input; AlreadyOpenIndex: 0' 1
FILE_NEW_CADREL_SCRIPT 00000000 2
FILE_NEW_JAVASCRIPT 00000000 3
FILE_NEW_JAVA 00000000 4
FILE_NEW_PERL 00000000 5
FILE_NEW_PHP 00000000 6
FILE_NEW_CSS 00000000 7
FILE_NEW_HTML 00000000 8
FILE_NEW_TEXT 00000000 9
done"
[ "$(tr -d "\r" <"$written" | sed -E 's/Window: 0x[0-9A-F]+/Window: 0x#/g')" = "$expected" ] || fail "the script wrote:
$(cat "$written")"
timeout 30 "$program" "/runscript:$here/file_exit.cx" >/dev/null 2>&1
if end_process "$first" 15; then
  wait "$first"
  first=
else
  first=
  fail "the frame did not end after FILE_EXIT"
fi
log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
[ "$failed" != 0 ] && { cat "$scratch/first.out"; cat "$log"; }
exit $failed
