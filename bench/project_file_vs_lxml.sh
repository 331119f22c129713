#!/usr/bin/env bash
# Times saving and reading back a 20,000-entry project (project_file_bench)
# against python3-lxml parsing and serialising the same file (best of three
# each), and prints the ratio. Usage: bench/project_file_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/project_file_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target project_file_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import lxml.etree' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }
ours=$("$bench" --benchmark_filter=BM_ProjectSaveLoad --benchmark_format=json 2>/dev/null | /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
b = json.load(sys.stdin)["benchmarks"][0]
print(b["real_time"] * scale[b["time_unit"]])')
file="${TMPDIR:-/tmp}/cadrel-project-bench.kvf"
peer=$(/usr/bin/python3 - "$file" <<'PY'
import sys, time
from lxml import etree
data = open(sys.argv[1], "rb").read()
times = []
for _ in range(3):
    start = time.perf_counter()
    etree.tostring(etree.fromstring(data), xml_declaration=True, encoding="UTF-8")
    times.append(time.perf_counter() - start)
print(min(times) * 1000)
PY
)
printf 'project save + load, 20,000 entries: %.1f ms; lxml parse + serialise: %.1f ms; ratio %.2f\n' \
  "$ours" "$peer" "$(echo "$ours / $peer" | bc -l)"
