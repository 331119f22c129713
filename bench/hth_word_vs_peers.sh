#!/usr/bin/env bash
# Times the clean-up converter's Word path (hth_peer clean) on a 10 MB
# Word-saved document made of the Word fixtures of the clean-up tests against
# HTML Tidy (tidy -q), and the table clean-up of the Clorox 10-K's 76 tables
# (hth_peer tables) against python3-html5lib parsing the same file; best of
# three runs each, with MB/s and the ratio (ours/theirs).
# Usage: bench/hth_word_vs_peers.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
peer="$build/FrameWork/Translate/exchange/hth_peer"
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target hth_peer)" >&2; exit 1; }
command -v tidy > /dev/null || { echo "tidy is needed" >&2; exit 1; }
/usr/bin/python3 -c "import html5lib" 2> /dev/null || { echo "python3-html5lib is needed" >&2; exit 1; }
filing=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
word=$(mktemp /tmp/cadrel_hth_word.XXXXXX.htm)
out=$(mktemp /tmp/cadrel_hth_word_out.XXXXXX.html)
trap 'rm -f "$word" "$out"' EXIT
. bench/joined_manual.sh  # best_of_three

# The Word document: the fixtures' blocks, divisions, fields and tables again and again.
/usr/bin/python3 - "$word" 10 <<'PY'
import sys
name, limit = sys.argv[1], int(sys.argv[2]) * 1024 * 1024
head = ("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\"><head>"
        "<meta name=ProgId content=Word.Document><meta name=Generator content=\"Microsoft Word 15\">"
        "<style>\n<!--\np.MsoNormal {margin:0in; font-size:12.0pt; font-family:\"Times New Roman\";}\n"
        "p.MsoListParagraph {margin-left:.5in;}\n-->\n</style></head><body lang=EN-US><div class=WordSection1>\n")
piece = ("<p class=MsoNormal>Plain paragraph with <b>bold</b> and <span style='font-family:Arial'>a span</span> of text "
         "that goes on for a while so that the block fills a line or two of the output.</p>\n"
         "<div style='mso-element:para-border-div;border:none;mso-border-top-alt:solid windowtext .75pt'>"
         "<p class=MsoNormal>Bordered paragraph</p></div>\n"
         "<p class=MsoListParagraphCxSpFirst style='margin-left:.5in;text-indent:-.5in'><![if !supportLists]>"
         "<span style='mso-list:Ignore'>1.<span style='font:7.0pt \"Times New Roman\"'>&nbsp;&nbsp;&nbsp; </span></span>"
         "<![endif]>A hanging list item</p>\n"
         "<p class=MsoNormal>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Indented by spaces</p>\n"
         "<p class=MsoNormal>Page <!--[if supportFields]><span style='mso-element:field-begin'></span>PAGE "
         "<span style='mso-element:field-separator'></span><![endif]-->7<!--[if supportFields]><span "
         "style='mso-element:field-end'></span><![endif]--></p>\n"
         "<table class=MsoTableGrid border=1 cellspacing=0 cellpadding=0 style='border-collapse:collapse'>"
         "<tr><td width=200 valign=top style='background:yellow'><p class=MsoNormal>Cell one</p></td>"
         "<td width=200 valign=top style='background:yellow'><p class=MsoNormal align=right>1,234</p></td></tr>"
         "<tr><td><p class=MsoNormal style='margin-left:.5in;text-indent:-1.0in'>Cell three</p></td>"
         "<td><p class=MsoNormal>5,678</p></td></tr></table>\n")
out, size = [head], len(head)
while size < limit:
    out.append(piece)
    size += len(piece)
out.append("</div></body></html>\n")
open(name, "w").write("".join(out))
PY

row() {  # name bytes ours theirs peer-name
  local mb
  mb=$(awk -v b="$2" 'BEGIN { printf "%.1f", b / 1048576 }')
  printf '%s (%s MB): ours %d ms (%.1f MB/s), %s %d ms (%.1f MB/s), ratio %.2f\n' "$1" "$mb" "$3" \
    "$(awk -v b="$2" -v t="$3" 'BEGIN{print b/1048576/(t/1000)}')" "$5" "$4" \
    "$(awk -v b="$2" -v t="$4" 'BEGIN{print b/1048576/(t/1000)}')" "$(awk -v a="$3" -v b="$4" 'BEGIN{print a/b}')"
}
bytes=$(stat -c %s "$word")
ours=$(best_of_three "$peer" clean "$word" "$out")
theirs=$(best_of_three tidy -q -o "$out" "$word")
row "Word document, clean" "$bytes" "$ours" "$theirs" "tidy -q"
bytes=$(stat -c %s "$filing")
ours=$(best_of_three "$peer" tables "$filing" "$out")
theirs=$(best_of_three /usr/bin/python3 -c "import html5lib, sys; html5lib.parse(open(sys.argv[1], 'rb'))" "$filing")
row "10-K tables, table clean-up" "$bytes" "$ours" "$theirs" "html5lib"
