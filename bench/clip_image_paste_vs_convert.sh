#!/usr/bin/env bash
# Times the paste of a 4000 x 3000 DIB from the clipboard as a PNG file
# (clip_image_paste_bench) against ImageMagick converting the same picture
# from BMP to PNG (convert bmp:- png:-, best of three), and prints the ratio.
# Usage: bench/clip_image_paste_vs_convert.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/clip_image_paste_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target clip_image_paste_bench)" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ours=$(CLIP_IMAGE_BENCH_WRITE="$work/picture.bmp" "$bench" --benchmark_format=csv 2>/dev/null |
       awk -F, '/BM_DibToPngPaste/ {print $3}')
best=""
for _ in 1 2 3; do
  start=$(date +%s%N)
  convert bmp:- png:- < "$work/picture.bmp" > "$work/picture.png"
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "DIB to PNG paste, 4000 x 3000: paste ${ours} ms, convert ${best} ms"
awk -v a="$ours" -v b="$best" 'BEGIN { if (b > 0) printf "ratio (paste / convert): %.2fx\n", a / b }'
