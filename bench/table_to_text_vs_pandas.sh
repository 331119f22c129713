#!/usr/bin/env bash
# Times table_to_text_bench (each of the 76 tables of the Clorox 10-K turned
# into the tabbed text) beside pandas.read_html + to_csv of the same tables
# (best of three), or, where python3-pandas is missing, beside html5lib's
# parse and the csv module writing each table's rows. Prints both and the
# ratio. Usage: bench/table_to_text_vs_pandas.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/table_to_text_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target table_to_text_bench)" >&2; exit 1; }
ten_k=tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm

ours=$("$bench" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
       awk -F, '/BM_table_to_text_10k_median/ {print $4}')
read -r peer theirs < <(/usr/bin/python3 - "$ten_k" <<'PY'
import csv, io, sys, time, warnings
warnings.simplefilter("ignore")
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
try:
    import pandas as pd
    def run():
        for table in pd.read_html(io.StringIO(text)):
            table.to_csv()
    name = "pandas"
except ImportError:
    import html5lib
    def run():
        tree = html5lib.parse(text, treebuilder="etree", namespaceHTMLElements=False)
        for table in tree.iter("table"):
            out = io.StringIO()
            writer = csv.writer(out)
            for tr in table.iter("tr"):
                writer.writerow(["".join(c.itertext()).strip() for c in tr if c.tag in ("td", "th")])
    name = "html5lib+csv"
times = []
for _ in range(3):
    start = time.perf_counter()
    run()
    times.append(time.perf_counter() - start)
print(name, "%.1f" % (min(times) * 1000))
PY
)
awk -v a="$ours" -v b="$theirs" -v p="$peer" \
  'BEGIN {printf "Table to Text, 76 tables of the 10-K: %s ms; %s: %s ms; the peer takes %.2f times as long\n", a, p, b, b / a}'
