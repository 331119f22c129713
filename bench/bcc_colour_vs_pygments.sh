#!/usr/bin/env bash
# Times colouring the 10 MB HTML document of bcc_colour_bench from cold
# against `pygmentize -l html -f raw` (Debian's python3-pygments) on the same
# file (best of three), and prints the ratio and the recolour time after one
# keystroke.
# Usage: bench/bcc_colour_vs_pygments.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/bcc_colour_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target bcc_colour_bench)" >&2; exit 1; }
csv=$("$bench" --benchmark_format=csv 2>/dev/null)
ours=$(echo "$csv" | awk -F, '/BM_ColourHtmlFromCold/ {print $3 / 1000}')
keystroke=$(echo "$csv" | awk -F, '/BM_RecolourAfterOneKeystroke/ {print $3}')
file=/tmp/bcc_colour_bench.html
theirs=$(/usr/bin/python3 - "$file" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(["/usr/bin/python3", "-m", "pygments", "-l", "html", "-f", "raw", sys.argv[1]],
                   stdout=subprocess.DEVNULL, check=True)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
)
echo "file: $(stat -c %s "$file") bytes"
echo "colouring from cold:          ${ours} s"
echo "pygmentize -l html -f raw:    ${theirs} s"
/usr/bin/python3 -c "print('ratio (pygments / ours): %.1f' % ($theirs / $ours))"
echo "recolour after one keystroke: ${keystroke} us"
