#!/bin/bash
# Batch folder mode ("runams"): the start's fail table with its
# application-log lines, then request folders processed with the result
# file's and the per-request logs' lines compared byte for byte (dates
# replaced by "<date>"), and the end within a second of "quitams".
# Usage: check.sh PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)
failed=0
fail() { echo "FAIL [$case_name]: $*"; failed=1; }

app_log() { find "$scratch" -name "Cadrel IDE.log" | head -n 1; }
# Dates as "<date>", the case's folder as "<scratch>", and the machine's
# names as "<user>" and "<computer>".
undated() {
  sed -E -e "s|$scratch|<scratch>|g" -e 's/(at |Date: |Exit at: )[0-9][0-9/: ]*/\1<date>/' \
    -e 's/^(User Name|Computer Name): .*\r$/\1: <name>\r/' -e 's|/cadrel-[0-9]+/|/cadrel-<uid>/|'
}

# name | runams value (ROOT stands for the case's root) | with result file | code | log line
fail_cases=(
  "no_result|ROOT|no|0x80000001|    RunAMS Fail: No Result File"
  "path_size|ROOT/$(head -c 4200 /dev/zero | tr '\0' 'x')|yes|0x80000002|    RunAMS Fail: Invalid Path Size"
  "no_delimiter|bare_name|yes|0x80000003|    RunAMS Fail: Invalid Path"
  "no_root|ROOT/missing|yes|0x80000004|    RunAMS Fail: Invalid Path: ROOT/missing/"
  "no_input|ROOT|yes|0x80000005|    RunAMS Fail: Invalid Path: ROOT/In/"
  "out_is_file|ROOT|yes|0x80000006|    RunAMS Fail: Invalid Path: ROOT/Out/"
  "out_dangling|ROOT|yes|0x80000006|    RunAMS Fail: Invalid Path: ROOT/Out/"
)
for row in "${fail_cases[@]}"; do
  IFS='|' read -r case_name value with_result code log_line <<<"$row"
  scratch_with_program "$1"
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
  root="$scratch/root"
  mkdir -p "$root"
  case "$case_name" in
    out_is_file) mkdir -p "$root/In"; echo file >"$root/Out" ;;
    out_dangling) mkdir -p "$root/In"; ln -s "$scratch/nowhere" "$root/Out" ;;
    no_result|path_size|no_delimiter) mkdir -p "$root/In" ;;
  esac
  arguments=("/runams:${value//ROOT/$root}")
  [ "$with_result" = yes ] && arguments+=("/result:$scratch/result.txt")
  # A root too long for the program's arguments comes in a command file.
  if [ "$case_name" = path_size ]; then
    printf '%s %s\n' "${arguments[@]}" >"$scratch/command.txt"
    arguments=("/commandfile:$scratch/command.txt")
  fi
  (cd "$scratch" && timeout 30 "$program" "${arguments[@]}" >"$scratch/stdout" 2>&1 </dev/null)
  status=$?
  [ "$status" = 1 ] || fail "exit status $status"
  log=$(app_log)
  grep -qxF -- "${log_line//ROOT/$root}" <(sed -E 's/^\[[^]]*\] //; s/\r$//' "$log") || fail "log lacks: ${log_line//ROOT/$root}"
  grep -qF -- ">> Exit: AMS Fail $code" "$log" || fail "log lacks: >> Exit: AMS Fail $code"
  [ -e "$root/Out" ] && [ ! -d "$root/Out" ] || [ "$case_name" != out_is_file ] || [ "$(cat "$root/Out")" = file ] ||
    fail "the file Out was changed"
  [ "$failed" != 0 ] && cat "$log"
  rm -rf "$scratch"
done

# Starts the mode on the case's root in the background.
start_batch() {
  timeout 60 "$program" "/runams:$root" "/result:$scratch/result.txt" >"$scratch/stdout" 2>&1 </dev/null &
  batch=$!
}

# Compares a file, dates replaced, with the expected text of this folder.
same_as() {
  if [ -n "${CADREL_WRITE_EXPECTED:-}" ]; then undated <"$1" >"$here/$2"; fi
  if ! diff -u "$here/$2" <(undated <"$1"); then fail "$1 differs from $2"; fi
}

# Requests, skipped entries, a replaced "Out" file, and the quit file.
case_name=requests
scratch_with_program "$1"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
root="$scratch/root"
mkdir -p "$root/In/folder.txt" "$root/Out"
printf '/GetAppData\r\n\r\n   /NoSuchVerb   \r\n/GetAppData /result:%s/other.txt\r\n' "$scratch" >"$root/In/first.txt"
echo "/GetAppData" >"$root/In/.hidden.txt"
echo "/GetAppData" >"$root/In/read_only.txt"
chmod 444 "$root/In/read_only.txt"
echo "old" >"$root/Out/first.txt"
start_batch
wait_until 20 test -f "$root/Out/first.log" -a ! -e "$root/In/first.txt" || fail "first.txt was not processed"
sleep 0.3
printf '/NoSuchVerb\n' >"$root/In/QuitAms.cmd"
dropped=$(date +%s%N)
if end_process "$batch" 10; then
  wait "$batch"; status=$?
  ended=$(date +%s%N)
  [ "$status" = 0 ] || fail "exit status $status"
  elapsed=$(( (ended - dropped) / 1000000 ))
  [ "$elapsed" -le 1000 ] || fail "the mode ended $elapsed ms after the quit file"
else
  fail "the mode did not end after the quit file"
fi
[ -f "$root/In/.hidden.txt" ] && [ -f "$root/In/read_only.txt" ] && [ -d "$root/In/folder.txt" ] ||
  fail "a skipped entry was touched"
[ -f "$root/Out/QuitAms.cmd" ] || fail "the quit file was not moved"
[ "$(head -c 3 "$root/Out/first.txt")" = "/Ge" ] || fail "the old Out file was not replaced"
[ -e "$scratch/other.txt" ] && fail "a line's own result file was written"
same_as "$scratch/result.txt" requests.result
same_as "$root/Out/first.log" requests_first.log
same_as "$root/Out/QuitAms.log" requests_quit.log
grep -qF ">> Exit: AMS Exit Request" "$(app_log)" || fail "no exit line"
[ "$failed" != 0 ] && { cat "$scratch/result.txt"; cat "$root/Out/"*.log; }
rm -rf "$scratch"

# Binary and huge requests are read (a huge one up to the read limit),
# dispatched, moved and logged; the mode still ends on the quit file.
case_name=odd_requests
scratch_with_program "$1"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
root="$scratch/root"
mkdir -p "$root/In"
head -c 65536 /dev/urandom >"$root/In/binary.bin"
{ printf '/NoSuchVerb '; head -c 2000000 /dev/zero | tr '\0' 'x'; printf '\n/GetAppData\n'; } >"$root/In/huge.txt"
start_batch
wait_until 30 test -f "$root/Out/binary.bin" -a -f "$root/Out/huge.txt" || fail "the requests were not processed"
: >"$root/In/quitams"
if end_process "$batch" 10; then
  wait "$batch"; status=$?
  [ "$status" = 0 ] || fail "exit status $status"
else
  fail "the mode did not end after the quit file"
fi
[ -f "$root/Out/binary.log" ] && [ -f "$root/Out/huge.log" ] || fail "a log is missing"
[ "$(ls -A "$root/In")" = "" ] || fail "In still holds: $(ls -A "$root/In")"
grep -q "^Processing .*'huge.txt'" "$scratch/result.txt" || fail "huge.txt not in the result file"
rm -rf "$scratch"

# A line carrying "quitams" in the middle: the rest of the file still runs.
case_name=quit_verb
scratch_with_program "$1"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
root="$scratch/root"
mkdir -p "$root/In"
printf '/NoSuchVerb\n/quitams\n/GetAppData\n' >"$root/In/middle.txt"
start_batch
if end_process "$batch" 10; then
  wait "$batch"; status=$?
  [ "$status" = 0 ] || fail "exit status $status"
else
  fail "the mode did not end on the quit verb"
fi
[ -d "$root/Out" ] || fail "Out was not made"
same_as "$scratch/result.txt" quit_verb.result
same_as "$root/Out/middle.log" quit_verb_middle.log
[ "$failed" != 0 ] && { cat "$scratch/result.txt"; cat "$root/Out/"*.log; }
rm -rf "$scratch"

# Zero bytes end lines as line breaks do: the lines after them run too,
# the quit verb after two of them included.
case_name=zero_bytes
scratch_with_program "$1"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
root="$scratch/root"
mkdir -p "$root/In"
printf '/NoSuchVerb\000/GetAppData\r\n\000\000/quitams\n' >"$root/In/zeros.txt"
start_batch
if end_process "$batch" 10; then
  wait "$batch"; status=$?
  [ "$status" = 0 ] || fail "exit status $status"
else
  fail "the mode did not end on the quit verb after the zero bytes"
fi
for expected in "  Command: /NoSuchVerb" "  Command: /GetAppData" "  Quit: Request Via Verb" "  Items: 2"; do
  grep -qxF -- "$expected" <(tr -d '\r' <"$scratch/result.txt") || fail "result file lacks: $expected"
done
grep -qF "Batch Command: 2 - /GetAppData" "$root/Out/zeros.log" || fail "the log lacks the second command"
[ "$failed" != 0 ] && { cat "$scratch/result.txt"; cat "$root/Out/"*.log; }
rm -rf "$scratch"
exit $failed
