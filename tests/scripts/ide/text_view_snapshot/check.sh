#!/bin/bash
# Under the Xvfb fixture: two text edit windows over a 200-line HTML
# document with line numbers, colour coding and decorated spaces, one with a
# linear and one with a block selection (text_view_snapshot), match their
# committed references region by region with their glyph runs and the
# line-number field masked (text is checked through the document, never as
# glyph pixels); a selected cell inside a line and a block cell past a short
# line's end have their selection colours.
# Usage: check.sh FIXTURE_STATE SNAPSHOT_PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
xvfb_use "$1"
scratch_with_program "$2"
here=$(cd "$(dirname "$0")" && pwd)
shown=
cleanup() {
  [ -n "$scratch" ] && touch "$scratch/stop"
  [ -n "$shown" ] && end_process "$shown" 5
  rm -rf "$scratch"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The program ends once the stop file is there.
"$program" "$scratch/stop" >"$scratch/out" 2>"$scratch/err" &
shown=$!
if ! wait_until 30 grep -qx ready "$scratch/out"; then
  echo "the windows were not shown within 30 s"; cat "$scratch/out" "$scratch/err"; exit 1
fi

# The geometry and masks printed for one window.
masks_of() { sed -n "/^window $1\$/,/^\(window\|ready\)/p" "$scratch/out" | sed -n 's/^mask //p'; }
geometry_of() { sed -n "/^window $1\$/,/^\(window\|ready\)/p" "$scratch/out" | sed -n 's/^geometry //p'; }

# check_window TITLE REFERENCE ROW COLUMN COLOUR: the picture of the window
# against its reference, and the top-left pixel of a cell (row and column
# on screen).
check_window() {
  local title=$1 reference=$here/$2 row=$3 column=$4 colour=$5
  local window picture=$scratch/$2 boxes=() box
  window=$(window_of "$shown" "$title") || { fail "no window '$title'"; return; }
  while IFS= read -r box; do boxes+=("$box"); done < <(masks_of "$title")
  read -r sidebar char_width line_height client_width client_height < <(geometry_of "$title")
  local x=$((sidebar + 4 + column * char_width + 1)) y=$((2 + row * line_height + 1))
  window_matches() {
    screenshot "$window" "$picture" || return 1
    [ "$(identify -format "%wx%h" "$picture" 2>/dev/null)" = "${client_width}x$client_height" ] || return 1
    [ "$(pixel "$picture" "$x" "$y")" = "$colour" ] || return 1
    [ -f "$reference" ] && [ "$(masked_difference "$reference" "$picture" "${boxes[@]}")" = 0 ]
  }
  if ! wait_until 15 window_matches; then
    # After a change meant to show: CADREL_SNAPSHOT_UPDATE=1 takes the new
    # picture as the reference (look at it before committing).
    if [ "$CADREL_SNAPSHOT_UPDATE" = 1 ] && [ -f "$picture" ]; then
      cp "$picture" "$reference"
      echo "reference rewritten: $reference"
    fi
    fail "'$title': $(identify -format "%wx%h" "$picture" 2>/dev/null) (client ${client_width}x$client_height)," \
      "cell $row,$column $(pixel "$picture" "$x" "$y") (not $colour)," \
      "$(masked_difference "$reference" "$picture" "${boxes[@]}" 2>&1) pixels off the reference"
  fi
}

# Line 4 is selected whole by the linear selection: its space at column 5
# has the linear background 0xC04040; the block runs past line 4's end
# (21 characters) in 0xC08040.
check_window "Text View Linear" text_view_linear.png 4 5 "64,64,192"
check_window "Text View Block" text_view_block.png 4 28 "64,128,192"

if [ "$failed" != 0 ]; then
  cat "$scratch/err"
fi
exit $failed
