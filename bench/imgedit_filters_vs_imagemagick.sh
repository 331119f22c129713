#!/bin/bash
# ImageMagick's times for the operations of imgedit_filters_bench on a
# 4000 x 3000 picture of the same kind (in memory: the MPC cache is read,
# the result discarded), best of three, beside our benchmark's figures.
# Usage: bench/imgedit_filters_vs_imagemagick.sh BUILD_DIR
build=${1:?usage: imgedit_filters_vs_imagemagick.sh BUILD_DIR}
command -v convert > /dev/null || { echo "needs ImageMagick's convert"; exit 2; }
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
convert -size 4000x3000 xc:'rgb(220,230,240)' -fill 'rgb(10,70,130)' \
  -draw 'rectangle 100,100 900,400' -draw 'rectangle 2000,1500 2600,1900' "$work/in.mpc"
best() {
  local best=999999
  for _ in 1 2 3; do
    local start end ms
    start=$(date +%s%N)
    convert "$work/in.mpc" "$@" null: || return
    end=$(date +%s%N)
    ms=$(( (end - start) / 1000000 ))
    [ "$ms" -lt "$best" ] && best=$ms
  done
  echo "$best"
}
echo "imagemagick -negate: $(best -negate) ms"
echo "imagemagick -colorspace Gray: $(best -colorspace Gray) ms"
echo "imagemagick -brightness-contrast 20x30: $(best -brightness-contrast 20x30) ms"
echo "imagemagick -floodfill: $(best -fill 'rgb(1,2,3)' -draw 'color 1,1 floodfill') ms"
echo "imagemagick -rotate 30: $(best -background white -rotate 30) ms"
"$build/bench/imgedit_filters_bench" --benchmark_min_time=0.5 2>/dev/null | grep BM_
