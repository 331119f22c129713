#!/bin/bash
# Under the Xvfb fixture and openbox: with SHIFT held a second start opens a
# frame of its own, cascaded 25 right and down from the first.
# Usage: shift_cascade.sh FIXTURE_STATE PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
xvfb_use "$1"
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed"; exit 77; }
scratch_with_program "$2"
first= second= manager= shift_held=
cleanup() {
  [ -n "$shift_held" ] && xdotool keyup shift
  [ -n "$second" ] && end_process "$second" 1
  [ -n "$first" ] && end_process "$first" 1
  [ -n "$manager" ] && end_process "$manager" 1
  rm -rf "$scratch"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

openbox --sm-disable >"$scratch/openbox.out" 2>&1 &
manager=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"; }
if command -v xprop >/dev/null 2>&1; then
  wait_until 10 wm_running || { echo "openbox did not start"; cat "$scratch/openbox.out"; exit 1; }
else
  sleep 1
fi

"$program" >"$scratch/first.out" 2>&1 &
first=$!
if ! wait_until 30 window_of "$first" "Cadrel IDE"; then
  echo "no first frame within 30 s"; cat "$scratch/first.out"; exit 1
fi
first_window=$(window_of "$first" "Cadrel IDE")
window_geometry "$first_window"
first_x=$geometry_x first_y=$geometry_y
# The second frame: a visible "Cadrel IDE" window that is not the first's
# (a search by process id may also find the first's).
second_window() {
  local found
  found=$(timeout 5 xdotool search --onlyvisible --name "Cadrel IDE" 2>/dev/null | grep -vx "$first_window" | head -n 1)
  [ -n "$found" ] && echo "$found"
}

# SHIFT goes down before the second program starts, as a person holds it.
xdotool keydown shift
shift_held=1
"$program" >"$scratch/second.out" 2>&1 &
second=$!
if wait_until 30 second_window; then
  xdotool keyup shift
  shift_held=
  # The window manager may place the frame after it is mapped: the place is
  # read until it is the cascaded one, for at most 5 s.
  cascaded() {
    local found
    found=$(second_window) && window_geometry "$found" &&
      [ "$((geometry_x - first_x)),$((geometry_y - first_y))" = "25,25" ]
  }
  wait_until 5 cascaded ||
    fail "the second frame at $geometry_x,$geometry_y, the first at $first_x,$first_y: not 25 right and down"
else
  xdotool keyup shift
  shift_held=
  process_running "$second" || fail "the second start ended ($(wait "$second"; echo $?)) instead of opening a frame"
  fail "no second frame within 30 s"
fi

if [ "$failed" != 0 ]; then
  for f in first second; do echo "--- $f"; cat "$scratch/$f.out"; done
  log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
  [ -n "$log" ] && { echo "--- $log"; cat "$log"; }
fi
exit $failed
