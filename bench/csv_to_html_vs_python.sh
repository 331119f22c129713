#!/usr/bin/env bash
# Writes about 50 MB of CSV (quoted fields with commas and doubled quotes,
# markup characters, numbers), times csv_to_html_bench converting it to an
# HTML table page against Python's csv module with html.escape writing the
# same table, and prints the ratio. Usage: bench/csv_to_html_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/csv_to_html_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target csv_to_html_bench)" >&2; exit 1; }
file=$(mktemp --suffix=.csv)
trap 'rm -f "$file" "$file.htm"' EXIT

/usr/bin/python3 - "$file" <<'PY'
import random, sys
words = ["alpha", "bravo", "charlie", "delta", "echo <b>", "fox & trot"]
rnd = random.Random(7)
out, size, row = [], 0, 0
while size < 50 << 20:
    a, b = rnd.choice(words), rnd.choice(words)
    line = '%d,%s,"%s, %s","said ""%s""",%d.%02d,,%s\r\n' % (row, a, a, b, b, rnd.randrange(10**6), row % 100, b)
    out.append(line)
    size += len(line)
    row += 1
open(sys.argv[1], "w", newline="").write("".join(out))
PY

ours=$(CSV_TO_HTML_FILE="$file" "$bench" --benchmark_format=csv 2>/dev/null | awk -F, '/BM_CsvToHtml/ {print $4}')
python=$(/usr/bin/python3 - "$file" <<'PY'
import csv, html, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    with open(sys.argv[1], newline="", encoding="latin-1") as f, open(sys.argv[1] + ".htm", "w", encoding="latin-1") as o:
        o.write("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0>\n")
        for row in csv.reader(f):
            o.write("<TR>\n" + "".join("     <TD>%s</TD>\n" % html.escape(c) for c in row) + "     </TR>\n")
        o.write("</TABLE>\n")
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print("%.1f" % (best * 1000))
PY
)
echo "csv_to_html: ${ours} ms; Python csv + html.escape: ${python} ms; Python takes $(awk -v a="$python" -v b="$ours" 'BEGIN {printf "%.2f", a / b}') times as long"
