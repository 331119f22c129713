#!/bin/bash
# The start-up and shut-down scripts of the program folder's "Scripts":
# missing ones are silent; one that cannot be read stops the run after
# message 30271 on the standard error (exit 1); one with errors after 30272
# and its heading in the application log (exit 1). The start-up cases run as
# "CadrelIDE /nogui"; the shut-down cases start the frame offscreen and end
# it through a handed-over FILE_EXIT.
# Usage: check.sh PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
exit_script="$here/../windowed/file_exit.cx"
failed=0
fail() { echo "FAIL [$case_name]: $*"; failed=1; }

# Puts a case's script in place: missing, a folder (unreadable), or a text.
place_script() {
  file="$scratch/program/Scripts/$1"
  mkdir -p "$scratch/program/Scripts"
  case "$2" in
    missing) ;;
    folder) mkdir -p "$file" ;;
    *) printf '%s\n' "$2" >"$file" ;;
  esac
}

# status expected | stderr holds (or, with a leading "!", lacks) | log holds
check_outcome() {
  [ "$1" = "$2" ] || fail "exit status $1, expected $2"
  case "$3" in
    "") ;;
    !*) ! grep -qF -- "${3#!}" "$scratch/stderr" || fail "stderr holds: ${3#!}" ;;
    *) grep -qF -- "$3" "$scratch/stderr" || fail "stderr lacks: $3" ;;
  esac
  log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
  if [ -n "$4" ]; then grep -qF -- "$4" "$log" 2>/dev/null || fail "log lacks: $4"; fi
}

good='int main() { return 0; }'
broken='int main() { return 0 }'
negative='int main() { return -5; }'

# The start-up script runs before the frame: without a display a start that
# gets past it ends at the frame's creation (Initialization Error #06).
# name | arguments | script | status | stderr | log line
startup_cases=(
  "startup_missing||missing|1|!ApplicationStartup|>> Exit: Initialization Error #06"
  "startup_good||$good|1|!ApplicationStartup|>> Exit: Initialization Error #06"
  "startup_unreadable||folder|1|Unable to access resource 'ApplicationStartup.cx'|>> Exit: Startup Script 0x85"
  "startup_errors||$broken|1|Errors in resource 'ApplicationStartup.cx'|    Initialization Script Errors:"
  "startup_negative||$negative|1||>> Exit: Startup Script 0xFFFFFFFB"
  # A "nogui" run shows no box: the message goes to the application log.
  "nogui_missing|/nogui|missing|0|!ApplicationStartup|>> Exit: NoGUI Request"
  "nogui_unreadable|/nogui|folder|1|!ApplicationStartup|MessageBox: [S] Unable to access resource 'ApplicationStartup.cx'"
)
for row in "${startup_cases[@]}"; do
  IFS='|' read -r case_name arguments text expected stderr_text log_text <<<"$row"
  scratch_with_program "$1"
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  place_script ApplicationStartup.cx "$text"
  timeout 30 "$program" $arguments >"$scratch/stdout" 2>"$scratch/stderr" </dev/null
  check_outcome $? "$expected" "$stderr_text" "$log_text"
  [ "$failed" != 0 ] && { cat "$scratch/stderr"; cat "$log" 2>/dev/null; }
  rm -rf "$scratch"
done

shutdown_cases=(
  "shutdown_missing|missing|0|!ApplicationShutdown|>> Exit: Normal message loop at "
  "shutdown_unreadable|folder|1|Unable to access resource 'ApplicationShutdown.cx'|>> Exit: Shutdown Script 0x85"
  "shutdown_errors|$broken|1|Errors in resource 'ApplicationShutdown.cx'|    Shutdown Script Errors:"
)
for row in "${shutdown_cases[@]}"; do
  IFS='|' read -r case_name text expected stderr_text log_text <<<"$row"
  scratch_with_program "$1"
  unset DISPLAY WAYLAND_DISPLAY
  QT_QPA_PLATFORM=offscreen
  export QT_QPA_PLATFORM
  place_script ApplicationShutdown.cx "$text"
  "$program" >"$scratch/stdout" 2>"$scratch/stderr" </dev/null &
  first=$!
  # The frame listens for second instances once it is made.
  wait_until 30 test -S "$scratch/run/KRV_qvs_frame.instance" || fail "no frame within 30 s"
  timeout 30 "$program" "/runscript:$exit_script" >/dev/null 2>&1
  if end_process "$first" 15; then
    wait "$first"
    status=$?
  else
    status=timeout
  fi
  check_outcome "$status" "$expected" "$stderr_text" "$log_text"
  [ "$failed" != 0 ] && { cat "$scratch/stderr"; cat "$log" 2>/dev/null; }
  unset QT_QPA_PLATFORM
  rm -rf "$scratch"
done
exit $failed
