#!/bin/sh
# Runs one script through CadrelBasic and compares its standard output and
# exit code with the expected ones. Start times, timings and the test folder
# are masked.
# Usage: run_script_test.sh PROGRAM SCRIPT.cx EXPECTED.out EXPECTED.rc
# When SCRIPT.args exists beside the script, its words are the program's
# arguments instead of the script name; the word {script} in it stands for
# the script's name (so options can be added, or another file named, or none).
# A script that needs a scratch file or folder names it /tmp/cadrel_NAME...; such
# files and folders are removed when the test ends. Each script gets its own scratch settings,
# data (Trash included) and temporary folders, so nothing it does reaches
# the user's own.
program=$1 script=$2 expected_out=$3 expected_rc=$4
actual=$(mktemp) || exit 2
scratch=$(mktemp -d) || exit 2
name=$(basename "${script%.cx}")
trap 'rm -f "$actual"; rm -rf /tmp/cadrel_"$name"* "$scratch"' EXIT
mkdir -p "$scratch/config" "$scratch/data" "$scratch/tmp"
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" TMPDIR="$scratch/tmp"
export XDG_CONFIG_HOME XDG_DATA_HOME TMPDIR
args_file="${script%.cx}.args"
if [ -f "$args_file" ]; then
  # shellcheck disable=SC2046
  set -- $(sed -e "s|{script}|$script|g" "$args_file")
  "$program" "$@" > "$actual" 2>/dev/null
else
  "$program" "$script" > "$actual" 2>/dev/null
fi
rc=$?
here=$(pwd)
masked=$(sed -e 's/ at [0-9T:-]* for:/ at <time> for:/' -e 's/Total Time: .*$/Total Time: <ms>/' \
             -e "s|$here/|<dir>/|g" -e "s|$scratch/|<scratch>/|g" "$actual")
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
