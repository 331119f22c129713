# Helpers of the windowed tests, sourced by a test script run inside the
# Xvfb fixture (xvfb_fixture.sh): the display, bounded waits, windows found
# by xdotool, their geometry by xwininfo, and screenshots by ImageMagick's
# import, read back as pixel colours. A test whose tools are missing exits
# with 77 (skipped).

# Points DISPLAY at the fixture's server, or skips.
xvfb_use() {
  state=$1
  if [ ! -s "$state" ]; then echo "no Xvfb fixture state: $state"; exit 77; fi
  read -r xvfb_display xvfb_pid xvfb_folder <"$state"
  if [ "$xvfb_display" = none ]; then echo "Xvfb is not installed"; exit 77; fi
  for tool in xdotool xwininfo import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then echo "$tool is not installed"; exit 77; fi
  done
  DISPLAY=":$xvfb_display"
  export DISPLAY
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds;
# 1 when SECONDS have passed first (by the clock, however long each try
# takes).
wait_until() {
  local limit=$1
  shift
  local deadline=$(( $(date +%s%N) + limit * 1000000000 ))
  while :; do
    if "$@" >/dev/null 2>&1; then return 0; fi
    [ "$(date +%s%N)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A folder of the test's own with private settings, data, runtime and
# temporary folders (exported), and a copy of a program's folder in
# "$scratch/program", so that its "Scripts" are the test's.
# Usage: scratch_with_program PROGRAM
scratch_base=${TMPDIR:-/tmp}
scratch_with_program() {
  scratch=$(TMPDIR=$scratch_base mktemp -d) || exit 2
  mkdir -p "$scratch/config" "$scratch/data" "$scratch/run" "$scratch/tmp" "$scratch/home" "$scratch/program"
  chmod 700 "$scratch/run"
  XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run"
  TMPDIR="$scratch/tmp" HOME="$scratch/home"
  export XDG_CONFIG_HOME XDG_DATA_HOME XDG_RUNTIME_DIR TMPDIR HOME
  program_folder=$(dirname "$1")
  for file in "$1" "$program_folder"/*.so "$program_folder"/*.dat; do
    [ -f "$file" ] && cp -p "$file" "$scratch/program/"
  done
  program="$scratch/program/$(basename "$1")"
}

# The first visible window of a process whose title matches NAME.
# Usage: window_of PID NAME
window_of() {
  local found
  found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n 1)
  [ -n "$found" ] && echo "$found"
}

# Sets geometry_x, geometry_y, geometry_width and geometry_height of a window
# (its place on the screen, without the window manager's frame).
window_geometry() {
  info=$(xwininfo -id "$1") || return 1
  geometry_x=$(echo "$info" | sed -n 's/^ *Absolute upper-left X: *//p')
  geometry_y=$(echo "$info" | sed -n 's/^ *Absolute upper-left Y: *//p')
  geometry_width=$(echo "$info" | sed -n 's/^ *Width: *//p')
  geometry_height=$(echo "$info" | sed -n 's/^ *Height: *//p')
}

# The title of a window.
window_title() {
  xdotool getwindowname "$1"
}

# A window's picture as a PNG file.
# Usage: screenshot ID FILE
screenshot() {
  import -window "$1" "$2"
}

# The colour of one pixel of a picture as "R,G,B" (0-255).
# Usage: pixel FILE X Y
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# The number of distinct colours in a region of a picture.
# Usage: region_colours FILE WIDTHxHEIGHT+X+Y
region_colours() {
  convert "$1" -crop "$2" +repage -format "%k" info:
}

# Compares a picture with a committed reference, both with the given
# rectangles of text painted over (text is checked through the document,
# never as glyph pixels): the number of pixels that differ by more than 2%.
# Usage: masked_difference REFERENCE PICTURE "X0,Y0 X1,Y1" ...
masked_difference() {
  local reference=$1 picture=$2
  shift 2
  local draw=()
  for box in "$@"; do draw+=(-draw "rectangle $box"); done
  convert "$reference" -fill black "${draw[@]}" "$picture.reference-masked.png" || return 1
  convert "$picture" -fill black "${draw[@]}" "$picture.masked.png" || return 1
  compare -metric AE -fuzz 2% "$picture.reference-masked.png" "$picture.masked.png" null: 2>&1
}

# Whether a process runs (an ended child that was not waited for yet does
# not).
process_running() {
  [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat"
}

process_ended() {
  ! process_running "$1"
}

# Waits at most SECONDS for a process we started to end; ends it (by its id)
# when it does not, and answers 1 then.
# Usage: end_process PID SECONDS
end_process() {
  if wait_until "$2" process_ended "$1"; then return 0; fi
  kill "$1" 2>/dev/null
  wait_until 5 process_ended "$1" || kill -9 "$1" 2>/dev/null
  return 1
}
