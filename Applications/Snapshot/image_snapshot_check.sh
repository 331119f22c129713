#!/bin/sh
# Runs ImageSnapshot and checks that each of its files is a PNG of the size
# it draws: the unavailable box, the chart and the preview dialog, then the
# JPEG, PNG and GIF export option pages at their templates' size.
set -e
program="$1"
folder="$2"
cd "$folder"
rm -f image_unavailable.png image_chart.png image_preview.png image_export_jpeg.png image_export_png.png \
  image_export_gif.png
"$program" image_unavailable.png image_chart.png image_preview.png
"$program" --pages image_export_jpeg.png image_export_png.png image_export_gif.png
check() {
  [ -s "$1" ] || { echo "no picture $1"; exit 1; }
  signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$signature" = "89504e470d0a1a0a" ] || { echo "not a PNG: $1"; exit 1; }
  size=$(od -An -tu1 -j16 -N8 "$1" | tr -s ' ' | sed 's/^ //')
  [ "$size" = "$2" ] || { echo "wrong size of $1: $size"; exit 1; }
}
check image_unavailable.png "0 0 1 64 0 0 0 120"
check image_chart.png "0 0 2 28 0 0 1 44"
check image_preview.png "0 0 1 164 0 0 0 180"
check image_export_jpeg.png "0 0 1 5 0 0 0 159"
check image_export_png.png "0 0 1 7 0 0 0 203"
check image_export_gif.png "0 0 1 7 0 0 0 207"
echo "ok"
