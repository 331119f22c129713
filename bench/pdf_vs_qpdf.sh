#!/usr/bin/env bash
# Times the PDF reader against its peers with hyperfine and prints the
# ratios (ours / peer, mean times):
#   load and decode every stream of Debian's LaTeX manuals joined into one
#   file by qpdf, against qpdf --check of the same file;
#   Flate of about 64 MB against zlib-flate -uncompress;
#   a Group 4 page of 2480 x 3508 pixels against tiffcp -c none.
# Usage: bench/pdf_vs_qpdf.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
peer="$build/tools/pdf_peer/pdf_peer"
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target pdf_peer)" >&2; exit 1; }
for tool in qpdf zlib-flate tiffcp pnmtotiff hyperfine; do
  command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mean() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["mean"])' "$1"; }
compare() {
  local name=$1 ours=$2 theirs=$3
  hyperfine -N -w 1 -r 5 --export-json "$work/ours.json" "$ours" >/dev/null 2>&1
  hyperfine -N -w 1 -r 5 --export-json "$work/theirs.json" "$theirs" >/dev/null 2>&1
  local a b
  a=$(mean "$work/ours.json")
  b=$(mean "$work/theirs.json")
  python3 -c 'import sys; n,a,b=sys.argv[1],float(sys.argv[2]),float(sys.argv[3]); print(f"{n}: ours {a*1000:.1f} ms, peer {b*1000:.1f} ms, ratio {a/b:.2f}")' "$name" "$a" "$b"
}

# The joined manuals.
mapfile -t manuals < <(ls /usr/share/doc/texlive-doc/latex/base/*.pdf | sort)
qpdf --empty --pages "${manuals[@]}" -- "$work/joined.pdf"
compare "load and decode $(stat -c %s "$work/joined.pdf") bytes of manuals" \
  "$peer decode $work/joined.pdf" "qpdf --check $work/joined.pdf"

# Flate: text-like bytes that compress as documents do.
python3 -c '
import random, sys
random.seed(1)
words = [bytes(random.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(random.randint(2, 9))) for _ in range(5000)]
out = bytearray()
while len(out) < 64 << 20:
    out += random.choice(words) + (b"\n" if random.random() < 0.1 else b" ")
sys.stdout.buffer.write(out)' > "$work/plain.txt"
zlib-flate -compress < "$work/plain.txt" > "$work/plain.z"
compare "Flate of 64 MB" "$peer filter FlateDecode $work/plain.z" "sh -c 'zlib-flate -uncompress < $work/plain.z'"

# Group 4: a page of text-like marks.
python3 -c '
import random, sys
random.seed(2)
w, h = 2480, 3508
row = (w + 7) // 8
rows = []
for y in range(h):
    line = bytearray(row)
    if (y // 40) % 2 == 0 and 200 < y < 3300:
        for x in range(200, 2280):
            if random.random() < 0.25 and (x // 12) % 3 != 0:
                line[x // 8] |= 0x80 >> (x % 8)
    rows.append(bytes(line))
sys.stdout.buffer.write(b"P4\n%d %d\n" % (w, h) + b"".join(rows))' > "$work/page.pbm"
pnmtotiff -miniswhite "$work/page.pbm" > "$work/page.tif" 2>/dev/null
tiffcp -r 100000 -c g4 "$work/page.tif" "$work/page_g4.tif"
python3 - "$work/page_g4.tif" "$work/page.g4" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
end = "<" if data[:2] == b"II" else ">"
ifd = struct.unpack(end + "I", data[4:8])[0]
count = struct.unpack(end + "H", data[ifd:ifd + 2])[0]
tags = {}
for n in range(count):
    tag, kind, _, value = struct.unpack(end + "HHII", data[ifd + 2 + 12 * n:ifd + 14 + 12 * n])
    if kind == 3:
        value = struct.unpack(end + "H", data[ifd + 10 + 12 * n:ifd + 12 + 12 * n])[0]
    tags[tag] = value
open(sys.argv[2], "wb").write(data[tags[273]:tags[273] + tags[279]])
PY
compare "Group 4 page of 2480 x 3508" \
  "$peer filter CCITTFaxDecode $work/page.g4 '<< /K -1 /Columns 2480 /Rows 3508 >>'" \
  "tiffcp -c none $work/page_g4.tif $work/page_none.tif"
