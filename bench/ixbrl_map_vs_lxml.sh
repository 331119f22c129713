#!/usr/bin/env bash
# Times python3-lxml's iterparse collecting the Inline XBRL elements of the
# Clorox 10-K (ix elements with their attributes and texts, contexts and
# units) and ixbrl_map_bench mapping the same file, and prints both times
# and the ratio; load_ixbrl of the file is reported beside them.
# Usage: bench/ixbrl_map_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/ixbrl_map_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target ixbrl_map_bench)" >&2; exit 1; }
py=/usr/bin/python3
filing=${CADREL_IXBRL_FILE:-$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm}
lxml_ms=$($py - "$filing" <<'PY'
import sys, time
from lxml import etree
IX = '{http://www.xbrl.org/2013/inlineXBRL}'
XBRLI = '{http://www.xbrl.org/2003/instance}'
best = None
for _ in range(5):
    start = time.perf_counter()
    kept = []
    for _, element in etree.iterparse(sys.argv[1], events=('end',), huge_tree=True):
        tag = element.tag
        if isinstance(tag, str) and (tag.startswith(IX) or tag in (XBRLI + 'context', XBRLI + 'unit')):
            kept.append((tag, dict(element.attrib), ''.join(element.itertext())))
    took = (time.perf_counter() - start) * 1000
    best = took if best is None or took < best else best
print('%.1f' % best)
PY
)
out=$("$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>&1)
map_ms=$(echo "$out" | awk '/BM_MapIxbrlData_median/ {print $2}')
load_ms=$(echo "$out" | awk '/BM_LoadIxbrl_median/ {print $2}')
echo "lxml iterparse: ${lxml_ms} ms"
echo "map_ixbrl_data: ${map_ms} ms"
echo "load_ixbrl:     ${load_ms} ms"
$py -c "print('map_ixbrl_data time / lxml time: %.2f' % ($map_ms / $lxml_ms))"
