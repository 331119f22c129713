#!/usr/bin/env bash
# Times table_striping_bench (each of the 76 tables of the Clorox 10-K
# striped from its first row) beside python3-lxml parsing the same document,
# setting the alternating background-color of every row of every table
# (empty rows get none and keep the stripe before them), removing the cells' own, and
# serialising the document again (best of three). Prints both and the ratio.
# Usage: bench/table_striping_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/table_striping_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target table_striping_bench)" >&2; exit 1; }
ten_k=tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm

ours=$("$bench" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
       awk -F, '/BM_table_striping_10k_median/ {print $4}')
theirs=$(/usr/bin/python3 - "$ten_k" <<'PY'
import re, sys, time
import lxml.html
data = open(sys.argv[1], "rb").read()
BACKGROUND = re.compile(r"\s*background-color\s*:[^;]*;?", re.I)

def restyle(element, colour):
    style = BACKGROUND.sub("", element.get("style", "")).strip().rstrip(";").strip()
    if colour:
        style = (style + "; " if style else "") + "background-color: " + colour
    if style:
        element.set("style", style)
    elif "style" in element.attrib:
        del element.attrib["style"]

def run():
    root = lxml.html.document_fromstring(data)
    for table in root.iter("table"):
        n = 0
        for tr in table.iter("tr"):
            # An empty row gets no colour and keeps the stripe before it.
            if not "".join(tr.itertext()).strip():
                restyle(tr, None)
                continue
            restyle(tr, "#CCEEFF" if n % 2 == 0 else "#FFFFFF")
            n += 1
            for c in tr:
                if c.tag in ("td", "th") and BACKGROUND.search(c.get("style", "")):
                    restyle(c, None)
    return lxml.html.tostring(root)

times = []
for _ in range(3):
    start = time.perf_counter()
    run()
    times.append(time.perf_counter() - start)
print("%.1f" % (min(times) * 1000))
PY
)
awk -v a="$ours" -v b="$theirs" \
  'BEGIN {printf "Row Striping, 76 tables of the 10-K: %s ms; lxml: %s ms; lxml takes %.2f times as long\n", a, b, b / a}'
