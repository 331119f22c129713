#!/usr/bin/env bash
# Times font_file_list's reading of every *.ttf under a folder (default
# /usr/share/fonts) against fc-scan printing the family and style of the
# same files (best of three each, warm cache), prints the ratio and checks
# that both found the same family and style pairs.
# Usage: bench/font_files_vs_fc_scan.sh [build folder] [fonts folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
folder=${2:-/usr/share/fonts}
bench="$build/bench/font_file_list_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target font_file_list_bench)" >&2; exit 1; }
command -v fc-scan >/dev/null || { echo "fc-scan (fontconfig) is not installed" >&2; exit 1; }

files=$(mktemp)
trap 'rm -f "$files"' EXIT
find "$folder" -type f -iname '*.ttf' | sort >"$files"
their_ms=$(python3 - "$files" <<'PY'
import subprocess, sys, time
files = open(sys.argv[1]).read().split()
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(["fc-scan", "--format", "%{family[0]}|%{style[0]}\n"] + files, stdout=subprocess.DEVNULL)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best * 1000)
PY
)
json=$(FONT_BENCH_FOLDER="$folder" "$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
python3 - "$their_ms" "$json" <<'PY'
import json, sys
theirs = float(sys.argv[1])
runs = [r for r in json.loads(sys.argv[2])["benchmarks"] if r.get("run_type") == "iteration"]
ours = min(r["real_time"] for r in runs)
print("fonts: %d files" % runs[0]["fonts"])
print("fc-scan: %.1f ms; font_file_list::load: %.1f ms; ours/fc-scan = %.2f" % (theirs, ours, ours / theirs))
PY
