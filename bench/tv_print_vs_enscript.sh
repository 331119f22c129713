#!/usr/bin/env bash
# Times printing 20,000 code lines to PDF through the text view's code pages
# against `enscript -o - FILE | ps2pdf - out.pdf`, and prints both times
# (median of 3), the ratio (aim: 0.5 or less) and both page counts.
# Usage: bench/tv_print_vs_enscript.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/tv_print_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target tv_print_bench)" >&2; exit 1; }
command -v enscript > /dev/null && command -v ps2pdf > /dev/null || { echo "needs enscript and ghostscript" >&2; exit 1; }
work=$(mktemp -d)
. bench/private_cupsd.sh
trap 'stop_private_cupsd; rm -rf "$work"' EXIT
start_private_cupsd "$work"
source="$work/code.c"
for i in $(seq 0 19999); do
  printf 'static int value_%d = compute(%d, "row %d");  /* line %d */\n' "$i" "$i" "$i" "$i"
done > "$source"
export TV_PRINT_BENCH_OUT="$work" TV_PRINT_BENCH_SOURCE="$source"
csv=$("$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
ours=$(echo "$csv" | awk -F, '/BM_PrintCodeFileToPdf.*_median/ {print $3}')
[ -n "$ours" ] || { echo "the benchmark failed:" >&2; echo "$csv" >&2; exit 1; }
times=()
for _ in 1 2 3; do
  start=$(date +%s%N)
  enscript -q -o - "$source" | ps2pdf - "$work/enscript.pdf"
  times+=($(( ($(date +%s%N) - start) / 1000 )))
done
theirs=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p | awk '{printf "%.1f", $1 / 1000}')
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
printf 'text view code pages: %.1f ms, %s pages\n' "$ours" "$(pages "$work/tv_print.pdf")"
printf 'enscript | ps2pdf:    %.1f ms, %s pages\n' "$theirs" "$(pages "$work/enscript.pdf")"
printf 'ratio: %.3f\n' "$(echo "$ours / $theirs" | bc -l)"
