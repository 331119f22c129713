#!/bin/bash
# Under the Xvfb fixture: a script handed to the running frame hooks three
# commands and runs them; the hooks see each command's id with "preprocess"
# and, after it ran, "postprocess" or "postprocess error: 0x%08X" with its
# result, and a preprocess hook answering ERROR_EXIT ends its command.
# Usage: menu_hooks.sh FIXTURE_STATE PROGRAM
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

written="$scratch/hooks.txt"
: >"$written"
for name in run_hooks hooks; do
  sed -e "s|@OUT@|$written|g" -e "s|@HOOKS@|$scratch/hooks.cx|g" "$here/menu_hooks/$name.cx.in" >"$scratch/$name.cx"
done

"$program" >"$scratch/first.out" 2>&1 &
first=$!
wait_until 30 window_of "$first" "Cadrel IDE" || fail "no frame window within 30 s"
timeout 30 "$program" "/runscript:$scratch/run_hooks.cx" >/dev/null 2>&1
wait_until 30 grep -q done "$written" || fail "the script did not finish within 30 s"
expected=$'hook 11344 preprocess\nhook 11344 postprocess\nresult 11344 00000000
hook 11208 preprocess\nhook 11208 postprocess error: 0x86000000\nresult 11208 86000000
stop 14775 preprocess\nresult 14775 00000000\ndone'
[ "$(tr -d "\r" <"$written")" = "$expected" ] || fail "the hooks and the script wrote:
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
grep -q "Function: 00002C50 .* FILE_SAVE_ALL  *: .*OK" "$log" || fail "no log line of FILE_SAVE_ALL"
[ "$failed" != 0 ] && { cat "$scratch/first.out"; cat "$log"; }
exit $failed
