#!/usr/bin/env bash
# Writes a JSON document of about 50 MB into a temporary folder (records with
# strings, escapes, integers, doubles, booleans, nulls and nested lists),
# times Python's json module loading it, then json_reader_bench loading the
# same file, and prints the ratio. Usage: bench/json_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/json_reader_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target json_reader_bench)" >&2; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
file="$folder/sample.json"

python3 bench/make_json_sample.py "$file"
bytes=$(stat -c %s "$file")

# Python: best of five runs, the file opened and loaded by json.load each time.
read -r py_records py_seconds < <(python3 -c '
import json, sys, time
best, records = None, 0
for _ in range(5):
    start = time.perf_counter()
    with open(sys.argv[1], encoding="utf-8") as f:
        records = len(json.load(f))
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(records, best)' "$file")

# C++: the file loaded into the element table; best of five repetitions.
out=$(JSON_BENCH_FILE="$file" "$bench" --benchmark_filter=BM_json_load_file --benchmark_repetitions=5 \
  --benchmark_format=json 2>/dev/null)
read -r cpp_elements cpp_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
assert all(r["time_unit"] == "ms" for r in runs)
print(int(runs[0]["elements"]), min(r["real_time"] for r in runs))' <<<"$out")

python3 - "$bytes" "$py_records" "$py_seconds" "$cpp_elements" "$cpp_ms" <<'PY'
import sys
size, py_records, py_s, cpp_elements, cpp_ms = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
cpp_s = cpp_ms / 1000
print("file: %.1f MB, %d records" % (size / 1e6, py_records))
print("python json.load: %.3f s (%.1f MB/s)" % (py_s, size / 1e6 / py_s))
print("json::load_file:  %.3f s (%.1f MB/s), %d elements" % (cpp_s, size / 1e6 / cpp_s, cpp_elements))
print("ratio python/json: %.2f" % (py_s / cpp_s))
PY
