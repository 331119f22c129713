#!/bin/sh
# Runs one script through CadrelBasic and compares its standard output and
# exit code with the expected ones. Start times and timings are masked.
# Usage: run_script_test.sh PROGRAM SCRIPT.cx EXPECTED.out EXPECTED.rc
program=$1 script=$2 expected_out=$3 expected_rc=$4
actual=$(mktemp) || exit 2
trap 'rm -f "$actual"' EXIT
"$program" "$script" > "$actual" 2>/dev/null
rc=$?
masked=$(sed -e 's/ at [0-9T:-]* for:/ at <time> for:/' -e 's/Total Time: .*$/Total Time: <ms>/' "$actual")
want_rc=$(tr -d ' \r\n' < "$expected_rc")
status=0
if [ "$masked" != "$(cat "$expected_out")" ]; then
  echo "stdout differs for $script:"
  printf '%s\n' "$masked" | diff "$expected_out" - 
  status=1
fi
if [ "$rc" != "$want_rc" ]; then
  echo "exit code $rc, expected $want_rc for $script"
  status=1
fi
exit $status
