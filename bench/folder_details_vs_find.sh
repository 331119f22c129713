#!/usr/bin/env bash
# Times `find DIR -mindepth 1 -printf` with a line of the same facts per
# entry (name, mode, size, three times) against a recursive
# EnumerateFolderDetails of the same tree (folder_details_bench), both with
# a warm cache, and prints the ratio.
# Usage: bench/folder_details_vs_find.sh [build folder] [folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
dir=${2:-/usr}
bench="$build/bench/folder_details_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target folder_details_bench)" >&2; exit 1; }

find "$dir" -mindepth 1 -printf '%p\n' >/dev/null 2>&1 || true  # warm the cache
read -r find_rows find_seconds < <(python3 - "$dir" <<'PY'
import subprocess, sys, time
best, rows = None, 0
for _ in range(3):
    start = time.perf_counter()
    out = subprocess.run(["find", sys.argv[1], "-mindepth", "1", "-printf", "%p %M %s %C@ %A@ %T@\n"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    took = time.perf_counter() - start
    rows = out.count(b"\n")
    best = took if best is None else min(best, took)
print(rows, best)
PY
)

json=$(FOLDER_DETAILS_BENCH_PATH="$dir" "$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
read -r our_rows our_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print(int(runs[0]["rows"]), min(r["real_time"] for r in runs))' <<<"$json")

python3 - "$dir" "$find_rows" "$find_seconds" "$our_rows" "$our_ms" <<'PY'
import sys
d, find_rows, find_s, our_rows, our_ms = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
ours = our_ms / 1000
print("folder: %s" % d)
print("find -printf:           %d entries in %.3f s" % (find_rows, find_s))
print("EnumerateFolderDetails: %d rows in %.3f s" % (our_rows, ours))
print("ratio EnumerateFolderDetails/find: %.2f" % (ours / find_s))
PY
