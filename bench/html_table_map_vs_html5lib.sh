#!/usr/bin/env bash
# Times the html5lib harness of the table map's peer check (html5lib's tree
# through bs4, then the HTML table model's grid) on a generated table of
# 10,000 rows of 20 cells and on every table of the Clorox 10-K filing, then
# html_table_map_bench mapping the same bytes, and prints both times and
# the ratios.
# Usage: bench/html_table_map_vs_html5lib.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/html_table_map_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target html_table_map_bench)" >&2; exit 1; }
py=/usr/bin/python3
$py -c 'import bs4, html5lib' 2>/dev/null || { echo "python3-bs4 and python3-html5lib are needed" >&2; exit 1; }
filing=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
table=$(mktemp /tmp/cadrel_table_bench.XXXXXX.html)
trap 'rm -f "$table"' EXIT

# The same generated table as the benchmark's own.
$py - "$table" <<'PY'
import sys
rows, columns = 10000, 20
out = ["<html><body>\n<table border=\"0\" cellpadding=\"2\">\n"]
for r in range(rows):
    out.append("<tr>")
    for c in range(columns):
        if r == 0:
            out.append("<td style=\"width:5%\">")
        elif c % 5 == 1:
            out.append("<td style=\"text-align:right; border-bottom:1px solid\">")
        else:
            out.append("<td>")
        if c == 0:
            out.append("Line item %d" % r)
        elif (r + c) % 7 == 0:
            out.append("(%d)" % ((r * 31 + c * 7) % 9000 + 1000))
        elif (r + c) % 11 == 0:
            out.append("&nbsp;")
        else:
            out.append("%d,%d" % ((r * 17 + c * 3) % 900, 100 + (r + c) % 900))
        out.append("</td>")
    out.append("</tr>\n")
out.append("</table>\n</body></html>\n")
open(sys.argv[1], "w").write("".join(out))
PY

peer_time() {
  $py - "$1" <<'PY'
import sys, time, warnings
warnings.filterwarnings("ignore")
sys.path.insert(0, "tools")
from bs4 import BeautifulSoup
import html_table_map_peer_check as check
data = open(sys.argv[1], "rb").read()
best = None
for _ in range(2):
    start = time.perf_counter()
    soup = BeautifulSoup(data, "html5lib")
    cells = sum(len(check.table_model(t)) for t in soup.find_all("table"))
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(cells, best)
PY
}

read -r gen_cells gen_py < <(peer_time "$table")
json=$(CADREL_TABLE_FILE="$table" "$bench" --benchmark_filter='BM_map_table_generated|BM_map_table_filing|BM_cell_profiles_100k' \
       --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
read -r gen_ms filing_ms profile_ms < <($py -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
def best(name): return min(r["real_time"] for r in runs if r["name"].startswith(name))
print(best("BM_map_table_generated"), best("BM_map_table_filing"), best("BM_cell_profiles_100k"))' <<<"$json")

$py - "$gen_cells" "$gen_py" "$gen_ms" "$profile_ms" <<'PY'
import sys
cells, py_s, ms, profile_ms = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
print("generated table, %d cells: html5lib harness %.3f s, map_table %.1f ms: %.1fx" % (cells, py_s, ms, py_s * 1000 / ms))
print("cell profiles: %.1f ms per 100,000 cells" % profile_ms)
PY
if [ -f "$filing" ]; then
  read -r filing_cells filing_py < <(peer_time "$filing")
  $py - "$filing_cells" "$filing_py" "$filing_ms" <<'PY'
import sys
cells, py_s, ms = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
print("Clorox 10-K, 76 tables, %d cells: html5lib harness %.3f s, map_table %.1f ms: %.1fx" % (cells, py_s, ms, py_s * 1000 / ms))
PY
fi
