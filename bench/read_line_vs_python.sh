#!/usr/bin/env bash
# Writes a text file of about 200 MB in 4 million lines, times Python's
# `for line in open(f, 'rb')` over it, then ReadLine's reader
# (file_read_line_bench), and prints the ratio.
# Usage: bench/read_line_vs_python.sh [build folder] [file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
file=${2:-$(mktemp --suffix=.txt)}
bench="$build/bench/file_read_line_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target file_read_line_bench)" >&2; exit 1; }

python3 - "$file" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    for i in range(4_000_000):
        f.write(b"line %08d of the file, words to fill fifty bytes\n" % i)
PY
bytes=$(stat -c %s "$file")

read -r py_lines py_seconds < <(python3 -c '
import sys, time
best, lines = None, 0
for _ in range(3):
    start = time.perf_counter()
    lines = 0
    for line in open(sys.argv[1], "rb"):
        lines += 1
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(lines, best)' "$file")

json=$(READ_LINE_BENCH_FILE="$file" "$bench" --benchmark_filter=BM_read_line_file --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null)
read -r cpp_lines cpp_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print(int(runs[0]["lines"]), min(r["real_time"] for r in runs))' <<<"$json")

python3 - "$bytes" "$py_lines" "$py_seconds" "$cpp_lines" "$cpp_ms" <<'PY'
import sys
size, py_lines, py_s, cpp_lines, cpp_ms = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
cpp_s = cpp_ms / 1000
print("file: %.1f MB" % (size / 1e6))
print("python for line in open(f, 'rb'): %d lines in %.3f s" % (py_lines, py_s))
print("ReadLine reader:                   %d lines in %.3f s" % (cpp_lines, cpp_s))
print("ratio python/ReadLine: %.2f" % (py_s / cpp_s))
PY
[ -n "${2:-}" ] || rm -f "$file"
