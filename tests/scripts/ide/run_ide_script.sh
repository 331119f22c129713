#!/bin/sh
# Runs one script of this folder by "CadrelIDE /nogui /runscript:NAME.cx"
# and checks the exit status against NAME.rc, the file the script writes
# (/tmp/cadrel_NAME.txt) against NAME.out when there is one, and, with
# NAME.log beside it, that each of its lines stands in the application log.
# Each run gets its own settings, data and temporary folders.
# Usage: run_ide_script.sh PROGRAM SCRIPT.cx
program=$1 script=$2
folder=$(dirname "$script")
name=$(basename "${script%.cx}")
scratch=$(mktemp -d) || exit 2
written="/tmp/cadrel_ide_$name.txt"
trap 'rm -rf "$scratch" "$written"' EXIT
rm -f "$written"
mkdir -p "$scratch/config" "$scratch/data" "$scratch/tmp" "$scratch/home" "$scratch/run"
chmod 700 "$scratch/run"
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" TMPDIR="$scratch/tmp" HOME="$scratch/home"
XDG_RUNTIME_DIR="$scratch/run"
export XDG_CONFIG_HOME XDG_DATA_HOME TMPDIR HOME XDG_RUNTIME_DIR
unset DISPLAY WAYLAND_DISPLAY
"$program" /nogui "/runscript:$script" >"$scratch/stdout" 2>"$scratch/stderr"
status=$?
failed=0
expected_rc=$(cat "$folder/$name.rc")
if [ "$status" != "$expected_rc" ]; then
  echo "exit status $status, expected $expected_rc"
  failed=1
fi
if [ -f "$folder/$name.out" ]; then
  if ! diff -u "$folder/$name.out" "$written"; then failed=1; fi
fi
if [ -f "$folder/$name.log" ]; then
  log=$(find "$scratch" -name "*.log" | head -n 1)
  while IFS= read -r line; do
    if [ -z "$log" ] || ! grep -qF -- "$line" "$log"; then
      echo "missing from the application log: $line"
      failed=1
    fi
  done <"$folder/$name.log"
fi
if [ "$failed" != 0 ]; then
  echo "--- stdout"; cat "$scratch/stdout"; echo "--- stderr"; cat "$scratch/stderr"
  log=$(find "$scratch" -name "*.log" | head -n 1)
  [ -n "$log" ] && { echo "--- $log"; cat "$log"; }
fi
exit $failed
