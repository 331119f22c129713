#!/bin/sh
# Draws a picture with a snapshot tool and compares it with its reference PNG
# (png_compare: a channel tolerance for text anti-aliasing and a small share
# of differing pixels). With CADREL_SNAPSHOT_UPDATE=1 the reference is
# replaced instead, for a person to look at before committing it.
set -e
compare="$1"
reference="$2"
out="$3"
shift 3
rm -f "$out"
"$@" "$out"
[ -s "$out" ] || { echo "no picture written"; exit 1; }
if [ "${CADREL_SNAPSHOT_UPDATE:-0}" = "1" ]; then
  cp "$out" "$reference"
  echo "reference written: $reference"
  exit 0
fi
[ -f "$reference" ] || { echo "no reference picture $reference"; exit 1; }
"$compare" "$out" "$reference"
