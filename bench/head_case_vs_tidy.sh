#!/usr/bin/env bash
# Times the head tool conforming the tag case of a 10 MB report
# (head_case_bench) against tidy 5.6 making tags and attributes upper case in
# the same file (best of three), and prints the ratio.
# Usage: bench/head_case_vs_tidy.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/head_case_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target head_case_bench)" >&2; exit 1; }
command -v tidy >/dev/null || { echo "tidy is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ours=$(HEAD_CASE_BENCH_WRITE="$work/report.htm" "$bench" --benchmark_format=csv 2>/dev/null |
       awk -F, '/BM_ConformTagCaseUpper/ {print $3}')
best=""
for _ in 1 2 3; do
  start=$(date +%s%N)
  tidy -q --uppercase-tags yes --uppercase-attributes yes --show-warnings no --force-output yes \
       "$work/report.htm" > "$work/tidy.htm" 2>/dev/null || true
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "conform tag case, 10 MB: head tool ${ours} ms, tidy ${best} ms"
awk -v a="$ours" -v b="$best" 'BEGIN { if (a > 0) printf "ratio (tidy / head tool): %.2fx\n", b / a }'
