#!/usr/bin/env bash
# Times the EDGAR ASCII check of about 50 MB (edgar_ascii_bench, which writes
# the filing on first use) against a grep -nP and awk 'length>80' pipeline
# that finds only the bad characters and the long lines of the same file
# (best of three on both sides), and prints the ratio.
# Usage: bench/edgar_ascii_vs_tools.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/edgar_ascii_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target edgar_ascii_bench)" >&2; exit 1; }
file=/tmp/edgar_ascii_bench.txt
# Best of three repetitions on our side too (the aggregate rows left out).
ours=$("$bench" --benchmark_format=csv --benchmark_repetitions=3 2>/dev/null |
  awk -F, '/BM_EdgarAsciiCheck/ && !/_(mean|median|stddev|cv)"?,/ {t = $3 / 1000; if (best == "" || t < best) best = t} END {print best}')
theirs=$(python3 - "$file" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(["bash", "-c", "grep -nP '[^\\t\\f\\x20-\\x7E]' \"$0\" >/dev/null; awk 'length>80' \"$0\" >/dev/null",
                    sys.argv[1]], check=False)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
)
echo "file: $(stat -c %s "$file") bytes"
echo "edgar_validate::validate_text: ${ours} s"
echo "grep -nP + awk 'length>80':    ${theirs} s"
python3 -c "print('ratio (tools / ours): %.2f' % ($theirs / $ours))"
