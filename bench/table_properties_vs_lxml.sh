#!/usr/bin/env bash
# Times table_properties_bench (Table Properties confirmed on each of the
# 76 tables of the Clorox 10-K; a column inserted into a table of 2,000
# rows) beside python3-lxml: an HTML parse and serialize of the same 10-K,
# and a parse, a cell added to each of the 2,000 rows and a serialize of the
# same table. Prints each pair and the ratio (best of three for lxml).
# Usage: bench/table_properties_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/table_properties_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target table_properties_bench)" >&2; exit 1; }
/usr/bin/python3 -c "import lxml" 2>/dev/null || { echo "python3-lxml is missing" >&2; exit 1; }
ten_k=tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm

results=$("$bench" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null)
ours_properties=$(echo "$results" | awk -F, '/BM_table_properties_10k_median/ {print $4}')
ours_column=$(echo "$results" | awk -F, '/BM_insert_column_2000_rows_median/ {print $4}')

read -r lxml_properties lxml_column < <(/usr/bin/python3 - "$ten_k" <<'PY'
import sys, time
import lxml.html
from lxml import etree

def best(run):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times) * 1000

data = open(sys.argv[1], "rb").read()
def parse_and_serialize():
    etree.tostring(lxml.html.document_fromstring(data))

rows = "".join('<tr><td style="width: 50%%">row %d</td><td style="width: 50%%">%d</td></tr>\n' % (r, r * 7)
               for r in range(2000))
table = ('<html><body>\n<table border="1">\n' + rows + '</table>\n</body></html>\n').encode()
def insert_column():
    root = lxml.html.document_fromstring(table)
    for tr in root.iter("tr"):
        first = tr[0]
        cell = etree.Element("td")
        cell.text = "\u00a0"
        first.addnext(cell)
    etree.tostring(root)

print("%.1f %.1f" % (best(parse_and_serialize), best(insert_column)))
PY
)
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "Table Properties, 76 tables of the 10-K: ${ours_properties} ms; lxml parse + serialize: ${lxml_properties} ms; lxml takes $(ratio "$lxml_properties" "$ours_properties") times as long"
echo "Column into 2,000 rows: ${ours_column} ms; lxml: ${lxml_column} ms; lxml takes $(ratio "$lxml_column" "$ours_column") times as long"
