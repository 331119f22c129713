#!/usr/bin/env bash
# Times grep -rciF over the python3.11-doc HTML tree (best of three) and
# find_in_files_bench's searches of the same tree, and prints the ratios:
# the whole command as text (listing and log included), the counts alone,
# and HTML mode, which grep has no counterpart for.
# Usage: bench/find_in_files_vs_grep.sh [build folder] [tree] [text]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
tree=${2:-/usr/share/doc/python3.11/html}
text=${3:-function}
bench="$build/bench/find_in_files_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target find_in_files_bench)" >&2; exit 1; }
[ -d "$tree" ] || { echo "no tree $tree (Debian's python3.11-doc)" >&2; exit 1; }

grep_s=$(python3 - "$tree" "$text" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(["grep", "-rciF", "--include=*.html", sys.argv[2], sys.argv[1]], stdout=subprocess.DEVNULL,
                   env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"})
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
)
json=$(FIND_IN_FILES_BENCH_TREE="$tree" FIND_IN_FILES_BENCH_TEXT="$text" "$bench" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
python3 - "$grep_s" <<PY
import json, sys
grep_ms = float(sys.argv[1]) * 1000
data = json.loads('''$json''')
rows = {b["run_name"]: b["real_time"] for b in data["benchmarks"] if b.get("aggregate_name") == "min"
        or (b.get("aggregate_name") == "mean" and b["run_name"] not in [])}
print("grep -rciF: %.1f ms" % grep_ms)
for name, ms in rows.items():
    print("%s: %.1f ms (%.2fx grep)" % (name, ms, ms / grep_ms))
PY
