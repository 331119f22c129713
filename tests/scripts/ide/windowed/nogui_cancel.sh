#!/bin/bash
# Under the Xvfb fixture: "CadrelIDE /nogui /runscript:" with a script that
# answers ERROR_CANCEL turns into a windowed start; the frame is ended by a
# handed-over FILE_EXIT.
# Usage: nogui_cancel.sh FIXTURE_STATE PROGRAM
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

"$program" /nogui "/runscript:$here/cancel_to_window.cx" >"$scratch/first.out" 2>&1 &
first=$!
wait_until 30 window_of "$first" "Cadrel IDE" || fail "no frame window within 30 s"
timeout 30 "$program" "/runscript:$here/file_exit.cx" >/dev/null 2>&1
if end_process "$first" 15; then
  wait "$first"
  status=$?
  first=
  [ "$status" = 0 ] || fail "the windowed run ended with $status"
else
  first=
  fail "the frame did not end after FILE_EXIT"
fi
log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
grep -qF ">> Exit: Command Line Script" "$log" && fail "the cancelled script ended the run"
grep -qF ">> Exit: Normal message loop at " "$log" || fail "no exit line of the message loop"
# The cancelled script is not run again by the frame.
[ "$(grep -c "GUI Command Line Script" "$log")" = 0 ] || fail "the script ran again in the frame"
[ "$failed" != 0 ] && { cat "$scratch/first.out"; cat "$log"; }
exit $failed
