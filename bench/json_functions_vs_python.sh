#!/usr/bin/env bash
# The scripts' JSON functions against Python: writes a JSON document of about
# 50 MB (the records of json_vs_python.sh), times Python's json.load of it
# plus one million dict look-ups data[k % n]["id"], then json_functions_bench
# doing JSONLoad plus one million JSONGetInteger(h, "obj[%d].id", k % n) on
# the same file, and prints the ratio.
# Usage: bench/json_functions_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/json_functions_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target json_functions_bench)" >&2; exit 1; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
file="$folder/sample.json"

python3 bench/make_json_sample.py "$file"
bytes=$(stat -c %s "$file")

# Python: best of three runs of load plus look-ups.
read -r py_records py_sum py_seconds < <(python3 -c '
import json, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    n, total = len(data), 0
    for k in range(1000000):
        total += data[k % n]["id"]
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(n, total, best)' "$file")

out=$(JSON_BENCH_FILE="$file" "$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
read -r cpp_records cpp_sum cpp_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
assert all(r["time_unit"] == "ms" for r in runs)
print(int(runs[0]["records"]), int(runs[0]["sum"]), min(r["real_time"] for r in runs))' <<<"$out")

[ "$py_sum" = "$cpp_sum" ] || { echo "the look-ups disagree: python $py_sum, JSONGetInteger $cpp_sum" >&2; exit 1; }
python3 - "$bytes" "$py_records" "$py_seconds" "$cpp_ms" <<'PY'
import sys
size, records, py_s, cpp_s = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4]) / 1000
print("file: %.1f MB, %d records, 1,000,000 look-ups" % (size / 1e6, records))
print("python json.load + dict look-ups: %.3f s" % py_s)
print("JSONLoad + JSONGetInteger paths:  %.3f s" % cpp_s)
print("ratio python/scripts: %.2f" % (py_s / cpp_s))
PY
