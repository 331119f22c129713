#!/usr/bin/env bash
# Times printing a 200-page document with a header and a footer to PDF
# through the print engine against Qt's QPdfWriter drawing the same pages,
# and prints both times (median of 3), the ratio, the page counts and the
# file sizes. The engine measures on a printer: without a default CUPS
# printer a private cupsd (root needed) with one raw queue on 127.0.0.1 is
# started for the run and stopped after it.
# Usage: bench/print_to_pdf_vs_qpdfwriter.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/print_to_pdf_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target print_to_pdf_bench)" >&2; exit 1; }
work=$(mktemp -d)
. bench/private_cupsd.sh
stop() {
  stop_private_cupsd
  rm -rf "$work"
}
trap stop EXIT
start_private_cupsd "$work" || exit 1
export PRINT_BENCH_OUT="$work"
csv=$("$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
ours=$(echo "$csv" | awk -F, '/BM_PrintToPdf200PagesWithHeaders.*_median/ {print $3}')
theirs=$(echo "$csv" | awk -F, '/BM_QPdfWriter200PagesWithHeaders.*_median/ {print $3}')
[ -n "$ours" ] && [ -n "$theirs" ] || { echo "the benchmark failed:" >&2; echo "$csv" >&2; exit 1; }
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
printf 'print engine: %.1f ms for %s pages (%d bytes)\n' "$ours" "$(pages "$work/print_bench_ours.pdf")" \
  "$(stat -c %s "$work/print_bench_ours.pdf")"
printf 'QPdfWriter:   %.1f ms for %s pages (%d bytes)\n' "$theirs" "$(pages "$work/print_bench_qt.pdf")" \
  "$(stat -c %s "$work/print_bench_qt.pdf")"
printf 'ratio: %.3f\n' "$(echo "$ours / $theirs" | bc -l)"
