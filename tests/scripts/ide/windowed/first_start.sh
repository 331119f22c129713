#!/bin/bash
# Under the Xvfb fixture: CadrelIDE's first start shows its frame at 10, 10,
# 1010 x 750 with an empty MDI area; a second start with a file name hands it
# over (exit status 2) and the first opens the file; a third with a script
# hands over a FILE_EXIT, and the first runs its shut-down script, logs the
# loop's exit line and ends with 0.
# Usage: first_start.sh FIXTURE_STATE PROGRAM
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

mkdir -p "$scratch/program/Scripts"
cat >"$scratch/program/Scripts/ApplicationShutdown.cx" <<SCRIPT
int main() {
  StringToFile("shut down\n", "$scratch/shutdown.txt");
  return 0;
}
SCRIPT
echo "a note" >"$scratch/note.txt"

"$program" >"$scratch/first.out" 2>&1 &
first=$!
if ! wait_until 30 window_of "$first" "Cadrel IDE"; then
  echo "no frame window within 30 s"; cat "$scratch/first.out"; exit 1
fi
window=$(window_of "$first" "Cadrel IDE")
title=$(window_title "$window")
[ "$title" = "Cadrel IDE" ] || fail "title '$title'"
window_geometry "$window"
[ "$geometry_x,$geometry_y,$geometry_width,$geometry_height" = "10,10,1010,750" ] ||
  fail "geometry $geometry_x,$geometry_y ${geometry_width}x$geometry_height"

# The picture: the empty MDI area below the bars is one colour, of the
# application workspace's grey, between a white ribbon (the Home tab's
# File, Clipboard and Find groups) and the status bar; the whole frame
# matches its reference with the tab names, the tools and group labels and
# the status bar's texts masked. A loaded machine may paint late: the picture is taken
# again until it matches, for at most 15 s.
text_boxes=("0,0 210,19" "5,25 495,110" "0,731 1009,749")
frame_matches() {
  screenshot "$window" "$scratch/frame.png" || return 1
  [ "$(identify -format "%wx%h" "$scratch/frame.png" 2>/dev/null)" = "1010x750" ] || return 1
  [ "$(region_colours "$scratch/frame.png" 400x200+300+300)" = 1 ] || return 1
  [ "$(pixel "$scratch/frame.png" 500 400)" = "171,171,171" ] || return 1
  [ "$(pixel "$scratch/frame.png" 500 60)" = "255,255,255" ] || return 1
  [ "$(masked_difference "$here/first_start_frame.png" "$scratch/frame.png" "${text_boxes[@]}")" = 0 ]
}
if ! wait_until 15 frame_matches; then
  fail "the frame's picture: $(identify -format "%wx%h" "$scratch/frame.png" 2>/dev/null), MDI area" \
    "$(pixel "$scratch/frame.png" 500 400) in $(region_colours "$scratch/frame.png" 400x200+300+300) colours," \
    "ribbon $(pixel "$scratch/frame.png" 500 60)," \
    "$(masked_difference "$here/first_start_frame.png" "$scratch/frame.png" "${text_boxes[@]}") pixels off the reference"
fi

# A second start with a file name hands it over.
timeout 30 "$program" "$scratch/note.txt" >"$scratch/second.out" 2>&1
status=$?
[ "$status" = 2 ] || fail "the second start ended with $status, not 2"
log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
wait_until 10 grep -qF "em_open_file() 00000000 $scratch/note.txt" "$log" || fail "the first instance did not open the file"
grep -qF "    Passed to another instance" "$log" || fail "no hand-over line"
# A relative name is the handing start's: it opens from that start's folder.
mkdir -p "$scratch/elsewhere"
echo "another note" >"$scratch/elsewhere/relative.txt"
(cd "$scratch/elsewhere" && timeout 30 "$program" relative.txt >"$scratch/relative.out" 2>&1)
status=$?
[ "$status" = 2 ] || fail "the start with a relative name ended with $status, not 2"
wait_until 10 grep -qF "em_open_file() 00000000 $scratch/elsewhere/relative.txt" "$log" ||
  fail "the first instance did not open the relative file from the handing start's folder"
grep -qF ">> Exit: Command Line #4" "$log" || fail "no exit line of the hand-over"

# FILE_EXIT, handed over as a script the first instance runs.
timeout 30 "$program" "/runscript:$here/file_exit.cx" >"$scratch/third.out" 2>&1
status=$?
[ "$status" = 2 ] || fail "the third start ended with $status, not 2"
if end_process "$first" 15; then
  wait "$first"
  status=$?
  first=
  [ "$status" = 0 ] || fail "the first instance ended with $status"
else
  first=
  fail "the first instance did not end after FILE_EXIT"
fi
[ -f "$scratch/shutdown.txt" ] || fail "the shut-down script did not run"
grep -q ">> Exit: Normal message loop at " "$log" || fail "no exit line of the message loop"

if [ "$failed" != 0 ]; then
  for f in first second third; do echo "--- $f"; cat "$scratch/$f.out"; done
  echo "--- $log"; cat "$log"
fi
exit $failed
