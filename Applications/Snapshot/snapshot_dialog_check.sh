#!/bin/sh
# Runs the snapshot tool on a dialog (--sheet, --wizard, --progress) and
# checks that it wrote a PNG of a dialog's size: wider than tall, at least
# 200 by 80 pixels.
set -e
program="$1"
out="$2"
kind="$3"
rm -f "$out"
"$program" "$kind" "$out"
[ -s "$out" ] || { echo "no picture written"; exit 1; }
signature=$(od -An -tx1 -N8 "$out" | tr -d ' \n')
[ "$signature" = "89504e470d0a1a0a" ] || { echo "not a PNG: $signature"; exit 1; }
set -- $(od -An -tu1 -j16 -N8 "$out")
width=$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 ))
height=$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))
[ "$width" -ge 200 ] && [ "$height" -ge 80 ] && [ "$width" -gt "$height" ] || { echo "odd size: ${width}x${height}"; exit 1; }
echo "ok ${width}x${height}"
