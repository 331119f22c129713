#!/usr/bin/env bash
# Times meta_print_image_bench reading every enhanced metafile of the test
# data into print-image objects (played through the layer, text and rules
# placed on the grid) against emf2svg-conv converting the same files to
# SVG, and prints the ratio (above 1: ours is faster).
# Usage: bench/meta_print_image_vs_emf2svg.sh [build folder] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-50}
bench="$build/bench/meta_print_image_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target meta_print_image_bench)" >&2; exit 1; }
command -v emf2svg-conv >/dev/null || { echo "emf2svg-conv (emf2svg) is not installed" >&2; exit 77; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp tests/data/metafiles/*.emf "$folder/"

ours=$(META_PRINT_IMAGE_FOLDER="$folder" "$bench" --benchmark_format=csv 2>/dev/null |
       awk -F, '/_median/ {print $3; exit}')
start=$(date +%s.%N)
for ((n = 0; n < rounds; ++n)); do
  for file in "$folder"/*.emf; do emf2svg-conv -i "$file" -o "$folder/out.svg"; done
done
end=$(date +%s.%N)
peer=$(echo "($end - $start) * 1000 / $rounds" | bc -l)
printf 'ours %.3f ms, emf2svg-conv %.3f ms a round of %d files, ratio %.2f\n' "$ours" "$peer" \
  "$(ls "$folder"/*.emf | wc -l)" "$(echo "$peer / $ours" | bc -l)"
