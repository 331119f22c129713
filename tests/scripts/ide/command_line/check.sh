#!/bin/bash
# CadrelIDE's command line without a frame: a syntax error is shown and the
# start goes on; the help option; verbs with a result file end the run
# ("Command Line #11"), an unknown verb goes on to the "nogui" end.
# Usage: check.sh PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
failed=0
fail() { echo "FAIL [$case_name]: $*"; failed=1; }

# name | arguments (SCRATCH stands for the case's folder) | status | stderr | log line | result file line
cases=(
  "syntax_error|/nogui /openfile|0|Syntax error in the command line at 8|>> Exit: NoGUI Request|"
  "help|/nogui /?|0||>> Exit: NoGUI Request|"
  "unknown_verb|/nogui /result:SCRATCH/result.txt /NoSuchVerb|0||>> Exit: NoGUI Request|"
  "verb|/nogui /result:SCRATCH/result.txt /GetAppData|0||>> Exit: Command Line #11|Request: GetAppData"
  "verb_windowed|/result:SCRATCH/result.txt /GetApplicationData|0||>> Exit: Command Line #11|Application Name: Cadrel IDE"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case_name arguments expected stderr_text log_text result_text <<<"$row"
  scratch_with_program "$1"
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  timeout 30 "$program" ${arguments//SCRATCH/$scratch} >"$scratch/stdout" 2>"$scratch/stderr" </dev/null
  status=$?
  [ "$status" = "$expected" ] || fail "exit status $status, expected $expected"
  [ -z "$stderr_text" ] || grep -qF -- "$stderr_text" "$scratch/stderr" || fail "stderr lacks: $stderr_text"
  log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
  grep -qF -- "$log_text" "$log" || fail "log lacks: $log_text"
  [ -z "$result_text" ] || grep -qF -- "$result_text" "$scratch/result.txt" 2>/dev/null || fail "result file lacks: $result_text"
  # The start itself writes no failure into the result file.
  [ -z "$result_text" ] || ! grep -q "^Error:" "$scratch/result.txt" || fail "result file holds: $(grep "^Error:" "$scratch/result.txt")"
  [ "$failed" != 0 ] && { cat "$scratch/stderr"; cat "$log"; }
  rm -rf "$scratch"
done
exit $failed
