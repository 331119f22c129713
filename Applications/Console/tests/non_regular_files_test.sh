#!/bin/sh
# CadrelBasic against names that are not regular files: log files named as
# links, FIFOs, folders and full devices, and scripts, includes and resource
# files that are FIFOs, sockets or devices. Nothing may hang, nothing may be
# replaced, and every failure must end with exit code 1.
# Usage: non_regular_files_test.sh PROGRAM
program=$1
scratch=$(mktemp -d) || exit 2
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 2
status=0

fail() {
  echo "FAILED: $*"
  status=1
}

# Waits up to 60 seconds for a condition (a loaded machine, a sanitizer
# build): wait_for COMMAND ARGS...
wait_for() {
  tries=0
  while ! "$@"; do
    [ $tries -ge 600 ] && return 1
    sleep 0.1
    tries=$((tries + 1))
  done
}

# run EXPECTED_RC TEXT_EXPECTED_IN_OUTPUT ARGS...: a run that takes more
# than 120 seconds hangs (the program starts in well under a second on an
# idle machine; the margin is for a loaded one).
run() {
  want_rc=$1 want_text=$2
  shift 2
  timeout 120 "$program" "$@" > out.txt 2>/dev/null
  rc=$?
  [ "$rc" = 124 ] && fail "$* hung"
  [ "$rc" = "$want_rc" ] || fail "$*: exit code $rc, expected $want_rc"
  if [ -n "$want_text" ] && ! grep -q -- "$want_text" out.txt; then
    fail "$*: no \"$want_text\" in:"
    cat out.txt
  fi
}

printf 'int main() {\r\n  AddMessage("hello from the script");\r\n  return 0;\r\n}\r\n' > ok.cx
printf 'x\001y' > bad.cx

# --- Log files ---
# A link stays a link; the file it names gets the log.
printf 'old' > real.txt
ln -s real.txt link.txt
run 0 "" ok.cx /output:link.txt
[ -L link.txt ] || fail "link.txt was replaced"
grep -q "hello from the script" real.txt || fail "real.txt did not get the output log"
# A chain of links and a dangling link.
ln -s link.txt chain.txt
run 0 "" bad.cx /log:chain.txt
[ -L chain.txt ] && [ -L link.txt ] || fail "a link of the chain was replaced"
grep -q "binary data" real.txt || fail "real.txt did not get the error log"
ln -s made.txt dangling.txt
run 0 "" ok.cx /output:dangling.txt
[ -L dangling.txt ] && grep -q "hello from the script" made.txt || fail "the dangling link was not written through"
# A full device is written in place, never replaced: the failure is reported.
if [ -c /dev/full ]; then
  run 1 "Could not write to log file (C2000070): /dev/full" ok.cx /output:/dev/full
  run 1 "Could not write to log file (C2000070): /dev/full" bad.cx /log:/dev/full
  [ -c /dev/full ] || fail "/dev/full is no longer a character device"
fi
run 0 "" bad.cx /log:/dev/null
[ -c /dev/null ] || fail "/dev/null is no longer a character device"
# A FIFO without a reader refuses at once; with one, it gets the log.
mkfifo pipe.txt
run 1 "Could not write to log file (C40000E9)" ok.cx /output:pipe.txt
# The reader holds the FIFO open for reading and writing, so that it is
# there before the program starts and stays until the log has come.
( exec 3<>pipe.txt; : > reader_ready; exec timeout 300 cat <&3 > from_pipe.txt ) &
reader=$!
wait_for test -e reader_ready || fail "the FIFO's reader did not start"
run 0 "" ok.cx /output:pipe.txt
wait_for grep -q "hello from the script" from_pipe.txt || fail "the FIFO's reader did not get the log"
kill "$reader" 2>/dev/null
wait "$reader" 2>/dev/null
[ -p pipe.txt ] || fail "pipe.txt is no longer a FIFO"
# A folder is refused.
mkdir folder.txt
run 1 "Could not write to log file (C4000005)" ok.cx /output:folder.txt
[ -d folder.txt ] || fail "folder.txt is no longer a folder"

# --- Scripts that are not regular files ---
mkfifo pipe.cx
run 1 "Error loading script: " pipe.cx
run 1 "Error loading script: " /RunScript:pipe.cx
run 1 "Error loading script: " /dev/null
run 1 "Error loading script: " /dev/zero
if python3 -c 'import socket; socket.socket(socket.AF_UNIX).bind("socket.cx")' 2>/dev/null; then
  run 1 "Error loading script: " socket.cx
fi
# An include or resource file that is a FIFO or device: the include error.
printf '#include "pipe.cx"\r\nint main() {\r\n  return 0;\r\n}\r\n' > include_fifo.cx
run 1 "pipe.cx" include_fifo.cx
mkfifo pipe.rc
printf '#include "pipe.rc"\r\nint main() {\r\n  return 0;\r\n}\r\n' > include_resource.cx
run 1 "pipe.rc" include_resource.cx
printf '#include "/dev/zero"\r\nint main() {\r\n  return 0;\r\n}\r\n' > include_device.cx
run 1 "/dev/zero" include_device.cx
exit $status
