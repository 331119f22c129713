#!/usr/bin/env bash
# RTF to HTML beside unrtf --html and pandoc -f rtf -t html, RTF to an ANSI
# print image beside unrtf --text, and 50 MB of
# text to HTML beside a Python html.escape line loop: each side run as a
# process on the same file, best of three wall-clock times, and the ratios.
# The RTF is LibreOffice's export of Debian's PostgreSQL SQL reference pages
# joined into one document (or the given RTF file).
# Usage: bench/rtf_text_html_vs_tools.sh [build folder] [RTF file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
peer="$build/FrameWork/Translate/conversion/rtf_html_peer"
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target rtf_html_peer)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rtf=${2:-}
if [ -z "$rtf" ]; then
  command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 1; }
  manual=/usr/share/doc/postgresql-doc-15/html
  [ -d "$manual" ] || { echo "postgresql-doc-15 is not installed" >&2; exit 1; }
  python3 - "$manual" "$work/joined.html" <<'PY'
import glob, re, sys
pages = sorted(glob.glob(sys.argv[1] + "/sql-*.html"))[:80]
bodies = []
for page in pages:
    text = open(page, encoding="utf-8", errors="replace").read()
    m = re.search(r"<body[^>]*>(.*)</body>", text, re.S | re.I)
    bodies.append(m.group(1) if m else text)
open(sys.argv[2], "w", encoding="utf-8").write(
    "<html><head><meta charset=utf-8><title>SQL</title></head><body>" + "\n".join(bodies) + "</body></html>")
PY
  soffice --headless "--infilter=HTML (StarWriter)" --convert-to "rtf:Rich Text Format" --outdir "$work" \
    "$work/joined.html" >/dev/null 2>&1
  rtf="$work/joined.rtf"
fi
[ -s "$rtf" ] || { echo "no RTF to convert" >&2; exit 1; }
rtf=$(realpath "$rtf")

python3 - "$work/text.txt" <<'PY'
import sys
line = "Plain <text> & \"quoted\" words\tand tabs, caf\u00e9 na\u00efve 0123456789 more words to fill the line.\n"
data = (line * (50_000_000 // len(line.encode()) + 1)).encode()
open(sys.argv[1], "wb").write(data[:50_000_000])
PY
cat >"$work/escape.py" <<'PY'
import html, sys
with open(sys.argv[1], encoding="utf-8") as source, open(sys.argv[2], "w", encoding="utf-8") as out:
    out.write("<html><head><title></title></head><body>\n<pre>\n")
    for line in source:
        out.write(html.escape(line.expandtabs(8), quote=False))
    out.write("</pre>\n</body></html>\n")
PY

best() {  # best of three wall-clock seconds of the command
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print("%.4f" % best)
PY
}

mkdir -p "$work/ours"
size=$(stat -c %s "$rtf")
ours=$(best "$peer" rtf "$rtf" "$work/ours/out.htm")
echo "RTF to HTML, $size bytes: ours ${ours}s"
if command -v unrtf >/dev/null; then
  theirs=$(best sh -c "cd '$work' && unrtf --html '$rtf' >'$work/unrtf.htm'")  # its pictures go to the current folder
  python3 -c "print('  unrtf --html %ss: ours %.1fx as fast' % ('$theirs', $theirs / max($ours, 1e-6)))"
else
  echo "  unrtf is not installed"
fi
if command -v pandoc >/dev/null; then
  theirs=$(best pandoc -f rtf -t html -o "$work/pandoc.htm" "$rtf")
  python3 -c "print('  pandoc -f rtf -t html %ss: ours %.1fx as fast' % ('$theirs', $theirs / max($ours, 1e-6)))"
else
  echo "  pandoc is not installed"
fi
ours=$(best "$peer" print "$rtf" "$work/ours/out.pi" ansi)
echo "RTF to ANSI print image, $size bytes: ours ${ours}s"
if command -v unrtf >/dev/null; then
  theirs=$(best sh -c "unrtf --text '$rtf' >'$work/unrtf.txt'")
  python3 -c "print('  unrtf --text %ss: ours %.1fx as fast' % ('$theirs', $theirs / max($ours, 1e-6)))"
fi
ours=$(best "$peer" text "$work/text.txt" "$work/text.htm" 0 8 1)
theirs=$(best python3 "$work/escape.py" "$work/text.txt" "$work/escape.htm")
python3 -c "print('Text to HTML, 50 MB: ours %ss, html.escape loop %ss: ours %.1fx as fast' % ('$ours', '$theirs', $theirs / max($ours, 1e-6)))"
