#!/usr/bin/env bash
# Times meta_pdf writing 100 metafile pages (100 text records and 100 lines
# each) as one PDF against inkscape --export-type=pdf converting the same
# 100 EMF files, and prints both times, the ratio and the file sizes.
# Usage: bench/emf_to_pdf_vs_inkscape.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/emf_to_pdf_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target emf_to_pdf_bench)" >&2; exit 1; }
command -v inkscape >/dev/null || { echo "inkscape is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export EMF_DUMP="$work"
ours=$("$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null | awk -F, '/BM_EmfToPdf100Pages.*_median/ {print $3}')
start=$(date +%s.%N)
inkscape --export-type=pdf "$work"/page_*.emf >/dev/null 2>&1
end=$(date +%s.%N)
theirs=$(echo "($end - $start) * 1000" | bc -l)
our_size=$(stat -c %s "$work/meta_pdf_bench.pdf")
their_size=$(cat "$work"/page_*.pdf | wc -c)
printf 'meta_pdf: %.1f ms for 100 pages (%d bytes, one file)\n' "$ours" "$our_size"
printf 'inkscape: %.1f ms for 100 pages (%d bytes in 100 files)\n' "$theirs" "$their_size"
printf 'ratio: %.3f\n' "$(echo "$ours / $theirs" | bc -l)"
