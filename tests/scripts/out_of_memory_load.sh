#!/bin/sh
# A script too large for the memory the process may use must fail: exit
# code 1 and the reason in the printed error log, never a clean exit.
# The script (1,000,000 statements) is written at test time.
# Usage: out_of_memory_load.sh PROGRAM
program=$1
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
python3 - "$work/huge.cx" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    out.write("int total;\nint main() {\n")
    out.write("  total = total + 1;\n" * 1000000)
    out.write("  return 0;\n}\n")
PY
(ulimit -v 150000; "$program" "$work/huge.cx" > "$work/out.txt" 2> "$work/err.txt")
rc=$?
status=0
if [ "$rc" != 1 ]; then
  echo "exit code $rc, expected 1"
  status=1
fi
if ! grep -q "Error" "$work/out.txt"; then
  echo "no error in the printed log:"
  cat "$work/out.txt"
  status=1
fi
exit $status
