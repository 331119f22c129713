#!/bin/bash
# Polish Table on every table of the 10-K against pandas' read_html and
# to_html over the same file (best of three each).
# Usage: bench/table_polish_vs_pandas.sh BUILD_DIR
build=${1:?usage: table_polish_vs_pandas.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
file="$here/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm"
peer=$(/usr/bin/python3 - "$file" <<'PY'
import sys, time, warnings
warnings.simplefilter("ignore")
import pandas
best = None
for _ in range(3):
    start = time.perf_counter()
    frames = pandas.read_html(sys.argv[1])
    html = [frame.to_html() for frame in frames]
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
assert len(frames) == 76
print("%.1f" % (best * 1000))
PY
)
ours=$("$build/bench/table_polish_bench" --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_PolishEveryTable/ {print $4}')
echo "polish every table: ${ours} ms, pandas read_html + to_html: ${peer} ms"
/usr/bin/python3 -c "o=float('$ours'); p=float('$peer'); print('ratio (pandas / ours): %.2f' % (p / o))"
