#!/bin/sh
# Runs the snapshot tool and checks that it wrote a PNG of the asked size.
set -e
# Options after the two paths go to the tool (--controls).
program="$1"
out="$2"
shift 2
rm -f "$out"
"$program" "$@" "$out" 320 200
[ -s "$out" ] || { echo "no picture written"; exit 1; }
# The PNG signature, then the IHDR chunk's width and height (big-endian).
signature=$(od -An -tx1 -N8 "$out" | tr -d ' \n')
[ "$signature" = "89504e470d0a1a0a" ] || { echo "not a PNG: $signature"; exit 1; }
size=$(od -An -tu1 -j16 -N8 "$out" | tr -s ' ' | sed 's/^ //')
[ "$size" = "0 0 1 64 0 0 0 200" ] || { echo "wrong size: $size"; exit 1; }
echo "ok"
