#!/usr/bin/env bash
# Times html_diff with its INS/DEL output on a 2 MB HTML pair
# (html_diff_bench) against python3-lxml's lxml.html.diff.htmldiff on the
# same two documents, and prints the ratio (the aim: 20 or more).
# Usage: bench/html_diff_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/html_diff_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target html_diff_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import lxml.html.diff' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --pair="$work/pair"
peer_ms=$(/usr/bin/python3 - "$work/pair.base.htm" "$work/pair.revised.htm" <<'PY'
import sys, time
from lxml.html.diff import htmldiff
base = open(sys.argv[1], encoding="latin-1").read()
revised = open(sys.argv[2], encoding="latin-1").read()
start = time.perf_counter()
marked = htmldiff(base, revised)
print("%d" % ((time.perf_counter() - start) * 1000))
PY
)
ours_ms=$("$bench" --benchmark_filter='BM_CompareAndMark$' --benchmark_format=csv 2>/dev/null |
          awk -F, '/BM_CompareAndMark/ { printf "%d", $3 }')
echo "html_diff with INS/DEL output: ${ours_ms} ms"
echo "lxml.html.diff.htmldiff: ${peer_ms} ms"
awk -v a="$peer_ms" -v b="$ours_ms" 'BEGIN { if (b > 0) printf "ratio (lxml / html_diff): %.1f\n", a / b }'
