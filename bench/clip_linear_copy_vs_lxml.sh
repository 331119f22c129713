#!/usr/bin/env bash
# Times the linear copy of a 5 MB table selection (clip_linear_copy_bench:
# CF_HTML, UTF-16 text and CSV) against lxml on the same page: fromstring(),
# text_content() of the page and csv.writer over the table's cells (best of
# three), and prints the ratio.
# Usage: bench/clip_linear_copy_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/clip_linear_copy_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target clip_linear_copy_bench)" >&2; exit 1; }
python=/usr/bin/python3
"$python" -c "import lxml.html" 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ours=$(CLIP_LINEAR_BENCH_WRITE="$work/page.htm" "$bench" --benchmark_format=csv 2>/dev/null |
       awk -F, '/BM_LinearCopy5MB/ {print $3}')
peer=$("$python" - "$work/page.htm" <<'PY'
import csv, io, sys, time
import lxml.html
data = open(sys.argv[1], "rb").read()
best = None
for _ in range(3):
    start = time.perf_counter()
    page = lxml.html.fromstring(data)
    text = page.text_content()
    out = io.StringIO()
    csv.writer(out).writerows([[cell.text_content() for cell in row] for row in page.iter("tr")])
    ms = (time.perf_counter() - start) * 1000
    best = ms if best is None or ms < best else best
print(f"{best:.1f}")
PY
)
echo "linear copy, $(wc -c < "$work/page.htm") bytes: copy ${ours} ms, lxml ${peer} ms"
awk -v a="$ours" -v b="$peer" 'BEGIN { if (b > 0) printf "ratio (copy / lxml): %.2fx\n", a / b }'
