#!/bin/bash
# Under the Xvfb fixture: table commands run in the frame on an SEC exhibit
# opened in a text edit window, with the caret in a cell, bold over a
# selected word, and a link to one of the document's anchors set on that word
# through the link dialog, driven once by the mouse and once by keys alone
# (Tab, typing, Enter): the document written out is one tidy finds no new
# fault in, and its change is exactly the one asked for (a row after the
# caret's, the table centred, the word bold with its block coded anew and its
# text kept, the word inside the link's tags).
# Usage: html_commands.sh FIXTURE_STATE PROGRAM
. "$(dirname "$0")/../../../support/xvfb_lib.sh"
xvfb_use "$1"
scratch_with_program "$2"
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../../../data/ixbrl/workiva-2023-8-K/exhibit31bbylawsofworkivai.htm"
command -v tidy >/dev/null 2>&1 || { echo "tidy is not installed"; exit 77; }
command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed"; exit 77; }
first=
runner=
cleanup() {
  [ -n "$runner" ] && end_process "$runner" 1
  [ -n "$first" ] && end_process "$first" 1
  rm -rf "$scratch"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# tidy's messages without their places, sorted.
messages() { tidy -q -e "$1" 2>&1 | sed -e 's/^line [0-9]* column [0-9]* - //' | sort -u; }
# A file's text without its markup, white space run together.
text_of() {
  python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="latin-1").read()
print(" ".join(re.sub(r"<[^>]*>", "", text).split()))
PY
}
# The changed middle of two files, line ends aside: "removed|added".
change() {
  python3 - "$1" "$2" <<'PY'
import sys
a = open(sys.argv[1], encoding="latin-1").read().replace("\r", "")
b = open(sys.argv[2], encoding="latin-1").read().replace("\r", "")
h = 0
while h < len(a) and h < len(b) and a[h] == b[h]:
    h += 1
t = 0
while t < len(a) - h and t < len(b) - h and a[len(a) - 1 - t] == b[len(b) - 1 - t]:
    t += 1
print(a[h:len(a) - t] + "|" + b[h:len(b) - t])
PY
}

"$program" >"$scratch/first.out" 2>&1 &
first=$!
wait_until 30 window_of "$first" "Cadrel IDE" || fail "no frame window within 30 s"

line=3
column=$(python3 -c "import sys; print(open(sys.argv[1], encoding='latin-1').read().split('\n')[3].index('>Page</font>') + 2)" "$data")
for entry in TABLE_INSERT_ROW_BELOW:14161 TABLE_ALIGN_CENTER:14011; do
  command=${entry%%:*}
  id=${entry#*:}
  file="$scratch/$command.htm"
  out="$scratch/$command.txt"
  cp "$data" "$file"
  chmod u+w "$file"
  sed -e "s|@FILE@|$file|g" -e "s|@OUT@|$out|g" -e "s|@COLUMN@|$column|g" -e "s|@LINE@|$line|g" \
    -e "s|@ID@|$id|g" -e "s|@SAVED@|$scratch/$command.saved.htm|g" "$here/html_commands/run_commands.cx.in" >"$scratch/$command.cx"
  timeout 60 "$program" "/runscript:$scratch/$command.cx" >/dev/null 2>&1
  wait_until 60 test -s "$out" || { fail "$command: the script wrote nothing within 60 s"; continue; }
  expected="window 1 caret 00000000 save 00000000"
  [ "$(tr -d '\r\n' <"$out")" = "$expected" ] || fail "$command: the script wrote $(cat "$out")"
done

# Bold over "Delaware" in "a Delaware corporation" (text set to
# "font-weight:400", which the toggle takes as not bold).
command=FONT_STYLE_BOLD
file="$scratch/$command.htm"
out="$scratch/$command.txt"
cp "$data" "$file"
chmod u+w "$file"
start=$(python3 -c "import sys; print(open(sys.argv[1], encoding='latin-1').read().split('\n')[3].index('a Delaware corporation') + 2)" "$data")
sed -e "s|@FILE@|$file|g" -e "s|@OUT@|$out|g" -e "s|@COLUMN@|$start|g" -e "s|@END@|$((start + 8))|g" -e "s|@LINE@|$line|g" \
  -e "s|@ID@|11463|g" -e "s|@SAVED@|$scratch/$command.saved.htm|g" "$here/html_commands/select_command.cx.in" >"$scratch/$command.cx"
timeout 60 "$program" "/runscript:$scratch/$command.cx" >/dev/null 2>&1
if wait_until 60 test -s "$out"; then
  expected="window 1 caret 00000000 select 00000000 save 00000000"
  [ "$(tr -d '\r\n' <"$out")" = "$expected" ] || fail "$command: the script wrote $(cat "$out")"
else
  fail "$command: the script wrote nothing within 60 s"
fi

# A link on the same word: the command waits in the link dialog, which is
# driven as a user would, then the script goes on to write the document out.
# Usage: link_row NAME ANCHOR DRIVER (DRIVER is run once the dialog is shown,
# with the dialog's geometry set)
link_row() {
  command=$1
  local anchor=$2 driver=$3
  file="$scratch/$command.htm"
  out="$scratch/$command.txt"
  cp "$data" "$file"
  chmod u+w "$file"
  grep -q "id=\"$anchor\"" "$data" || fail "$command: the exhibit has no anchor $anchor"
  sed -e "s|@FILE@|$file|g" -e "s|@OUT@|$out|g" -e "s|@COLUMN@|$start|g" -e "s|@END@|$((start + 8))|g" \
    -e "s|@LINE@|$line|g" -e "s|@ID@|10602|g" -e "s|@SAVED@|$scratch/$command.saved.htm|g" \
    "$here/html_commands/select_command.cx.in" >"$scratch/$command.cx"
  timeout 60 "$program" "/runscript:$scratch/$command.cx" >/dev/null 2>&1 &
  runner=$!
  if wait_until 30 window_of "$first" "Insert Hypertext Link"; then
    dialog=$(window_of "$first" "Insert Hypertext Link")
    sleep 1
    window_geometry "$dialog"
    "$driver"
  else
    fail "$command: no link dialog within 30 s"
  fi
  if wait_until 60 test -s "$out"; then
    expected="window 1 caret 00000000 select 00000000 save 00000000"
    [ "$(tr -d '\r\n' <"$out")" = "$expected" ] || fail "$command: the script wrote $(cat "$out")"
  else
    fail "$command: the script wrote nothing within 60 s"
  fi
  end_process "$runner" 5 || fail "$command: the script did not end"
  wait "$runner" 2>/dev/null
  runner=
}
# The first row of a picture's column, from a given row on, whose colour is
# clearly not grey (the list's highlight).
# Usage: first_coloured_row FILE X FROM
first_coloured_row() {
  convert "$1" -crop "1x$geometry_height+$2+0" +repage -depth 8 txt:- |
    sed -n 's/^0,\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
    awk -v from="$3" '$1 >= from && ($4 - $2 > 60 || $2 - $4 > 60) { print $1; exit }'
}
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.5
}
# The anchor list is found by its highlighted first entry ("(no anchor, top
# of file)"), below the tabs and the fields above it; a click there and two
# Down keys choose the document's second anchor, and OK (right of the
# sheet's two buttons) sets the link.
link_by_mouse() {
  screenshot "$dialog" "$scratch/link_dialog.png"
  local row
  row=$(first_coloured_row "$scratch/link_dialog.png" 100 $((geometry_height / 4)))
  if [ -z "$row" ]; then
    fail "$command: no anchor list found in the dialog"
    return
  fi
  click_at $((geometry_x + 100)) $((geometry_y + row + 4))
  xdotool key Down
  sleep 0.3
  xdotool key Down
  sleep 0.5
  click_at $((geometry_x + geometry_width - 125)) $((geometry_y + geometry_height - 19))
}
# Keys alone, with the desktop's focus given to the dialog: Tab from the
# link type (the first field) to the anchor's name, the name typed, Enter.
link_by_keys() {
  xdotool windowfocus "$dialog"
  sleep 0.5
  xdotool key Tab
  sleep 0.3
  xdotool type --delay 20 i01582811f712411ba542dde0e03e4082_7
  sleep 0.5
  xdotool key Return
}
link_row DOCUMENT_HYPERLINK_INSERT i01582811f712411ba542dde0e03e4082_4 link_by_mouse
link_row DOCUMENT_HYPERLINK_INSERT_KEYS i01582811f712411ba542dde0e03e4082_7 link_by_keys

timeout 30 "$program" "/runscript:$here/file_exit.cx" >/dev/null 2>&1
if end_process "$first" 15; then
  wait "$first"
  first=
else
  first=
  fail "the frame did not end after FILE_EXIT"
fi
# What each window's document was written out as.
for entry in TABLE_INSERT_ROW_BELOW TABLE_ALIGN_CENTER FONT_STYLE_BOLD DOCUMENT_HYPERLINK_INSERT \
  DOCUMENT_HYPERLINK_INSERT_KEYS; do
  command=$entry
  file="$scratch/$command.saved.htm"
  [ -s "$file" ] || { fail "$command: nothing written"; continue; }
  new=$(comm -13 <(messages "$data") <(messages "$file"))
  [ -z "$new" ] || fail "$command: new from tidy: $new"
  changed=$(change "$data" "$file")
  removed=${changed%%|*}
  added=${changed#*|}
  case $command in
    TABLE_INSERT_ROW_BELOW)
      [ -z "$removed" ] || fail "$command removed text: ${removed:0:200}"
      rows_before=$(grep -o "<tr" "$data" | wc -l)
      rows_after=$(grep -o "<tr" "$file" | wc -l)
      [ "$rows_after" = $((rows_before + 1)) ] || fail "$command: $rows_before rows became $rows_after"
      case $added in *"</td></tr>"*) ;; *) fail "$command added no row: ${added:0:300}" ;; esac ;;
    TABLE_ALIGN_CENTER)
      case $added in *center*) ;; *) fail "$command did not centre the table: ${added:0:300}" ;; esac
      case $added in *"<tr"*) fail "$command changed more than the table's tag: ${added:0:300}" ;; esac ;;
    FONT_STYLE_BOLD)
      # The style tool codes the selection's block anew: the change stays
      # inside that block, its text is the same and only the word is bold.
      case $removed in *"</div>"*) fail "$command changed more than one block: ${removed:0:300}" ;; esac
      case $added in *"<b>Delaware</b>"*) ;; *) fail "$command did not make the word bold: ${added:0:300}" ;; esac
      [ "$(text_of "$data")" = "$(text_of "$file")" ] || fail "$command changed the text: ${added:0:300}"
      [ "$(grep -o "<b>" "$file" | wc -l)" = $(($(grep -o "<b>" "$data" | wc -l) + 1)) ] ||
        fail "$command made more than one bold run" ;;
    DOCUMENT_HYPERLINK_INSERT*)
      anchor=i01582811f712411ba542dde0e03e4082_4
      [ "$command" = DOCUMENT_HYPERLINK_INSERT_KEYS ] && anchor=i01582811f712411ba542dde0e03e4082_7
      [ "$removed" = "Delaware" ] || fail "$command changed more than the word: ${removed:0:300}"
      [ "$added" = "<a href=\"#$anchor\">Delaware</a>" ] || fail "$command did not set the link: ${added:0:300}"
      [ "$(text_of "$data")" = "$(text_of "$file")" ] || fail "$command changed the text: ${added:0:300}" ;;
  esac
done
if [ "$failed" != 0 ]; then
  cat "$scratch/first.out"
  log=$(find "$scratch" -name "Cadrel IDE.log" | head -n 1)
  [ -n "$log" ] && tail -n 40 "$log"
fi
exit $failed
