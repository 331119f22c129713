#!/usr/bin/env bash
# The text edit window's find and Replace All (text_view_find_bench)
# against grep and sed on the same texts: a find of an absent 12-letter
# text through 100 MB vs `grep -c -F` (aim <= 1x), and Replace All of
# 1,000,000 hits vs `sed 's/foo/qux/g'` (aim <= 1x); best of three.
# Usage: bench/text_view_find_vs_grep.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/text_view_find_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target text_view_find_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ours=$(CADREL_FIND_BENCH_FOLDER="$work" QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null)
best() {  # best of three runs of a command, in ms
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = 1e18
for _ in range(3):
    t = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=False)
    best = min(best, (time.perf_counter() - t) * 1000)
print(best)
PY
}
grep_ms=$(best grep -c -F qzjxwvkyqzjx "$work/find.txt")
sed_ms=$(best sed 's/foo/qux/g' "$work/replace.txt")
echo "$ours" | python3 -c '
import json, sys
grep_ms, sed_ms = float(sys.argv[1]), float(sys.argv[2])
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
best = {}
for b in runs:
    name = b["name"].split("/")[0]
    best[name] = min(best.get(name, 1e18), b["real_time"])
f, r = best["BM_FindAbsentText"], best["BM_ReplaceAllMillionHits"]
print("find of an absent text in 100 MB: %.0f ms; grep -c -F: %.0f ms; ours / grep: %.2fx (aim <= 1)" % (f, grep_ms, f / grep_ms))
print("Replace All of 1,000,000 hits: %.0f ms; sed: %.0f ms; ours / sed: %.2fx (aim <= 1)" % (r, sed_ms, r / sed_ms))
' "$grep_ms" "$sed_ms"
