#!/usr/bin/env bash
# Writes an HTML document of 2,000 pages (paragraphs, a table now and then,
# a Page field after each page with a wrong sequence and a page-number field
# in each header with a wrong number), times page_fields_bench renumbering
# it against a Python regular-expression rewrite of the same fields, and
# prints the ratio. Usage: bench/page_fields_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/page_fields_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target page_fields_bench)" >&2; exit 1; }
file=$(mktemp --suffix=.htm)
trap 'rm -f "$file"' EXIT

/usr/bin/python3 - "$file" <<'PY'
import random, sys
rnd = random.Random(11)
words = "the board approved the plan and the committee met again on the date set for review".split()
out = ["<html><head><title>Pages</title></head><body>\n"]
for page in range(2000):
    for _ in range(6):
        out.append("<p>" + " ".join(rnd.choice(words) for _ in range(14)) + "</p>\n")
    if page % 10 == 3:
        out.append("<table>\n<tr><td>one</td><td>1,234</td></tr>\n<tr><td>two</td><td>5,678</td></tr>\n</table>\n")
    out.append("<!-- Field: Page; Sequence: %d -->\n" % (page * 7 + 3))
    out.append('    <div style="margin-top: 6pt; margin-bottom: 6pt"><p style="text-align: center">'
               '<!-- Field: Sequence; Name: PageNo -->%d<!-- Field: /Sequence --></p></div>\n' % (page * 3))
    out.append('    <div style="break-before: page; margin-top: 6pt; margin-bottom: 6pt"><p>Company</p></div>\n')
    out.append("    <!-- Field: /Page -->\n")
out.append("</body></html>\n")
open(sys.argv[1], "w").write("".join(out))
PY

ours=$(PAGE_FIELDS_FILE="$file" "$bench" --benchmark_format=csv 2>/dev/null | awk -F, '$1 ~ /BM_RenumberPageFields\/iterations/ {print $4}')
python=$(/usr/bin/python3 - "$file" <<'PY'
import re, sys, time
text = open(sys.argv[1]).read()
page_field = re.compile(r"<!-- Field: Page; Sequence: (\d+)")
page_number = re.compile(r"(<!-- Field: Sequence; Name: PageNo -->)(\d*)(<!-- Field: /Sequence -->)")
best = None
for _ in range(3):
    start = time.perf_counter()
    count = iter(range(1, 10**9))
    out = page_field.sub(lambda m: "<!-- Field: Page; Sequence: %d" % next(count), text)
    pages = iter(range(1, 10**9))
    out = page_number.sub(lambda m: m.group(1) + str(next(pages)) + m.group(3), out)
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print("%.1f" % (best * 1000))
PY
)
echo "page-field renumbering: ${ours} ms; Python re.sub of the same fields: ${python} ms; Python takes $(awk -v a="$python" -v b="$ours" 'BEGIN {printf "%.2f", a / b}') times as long"
