#!/usr/bin/env bash
# Times ".eis" compression and decompression of a 50 MB project text
# (qvxedgar_eis_bench: the memory writer, and the pool reader over a file)
# against the same chunking in Python's zlib (chunks of 60000 bytes at level
# 6 behind two big-endian lengths; reading the file and inflating each
# chunk); both run on the same text, which Python writes first. Prints MB/s
# of each and the ratios.
# Usage: bench/qvxedgar_eis_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_eis_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_eis_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

peer=$(/usr/bin/python3 - "$work" <<'PY'
import struct, sys, time, zlib
work = sys.argv[1]
alphabet = b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
size = 50 << 20
parts, total, seed = [b'<?xml version="1.0"?>\r\n'], 23, 1
# The same text as make_text in the benchmark.
while total < size:
    head = b'    <com:document><com:conformedName>ex%d.htm</com:conformedName>\r\n' % (seed % 97)
    parts.append(head); total += len(head)
    for line in range(40):
        row = bytearray(b"      ")
        for i in range(60):
            seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
            row.append(alphabet[(seed >> 16) % (64 if i % 3 else 16)])
        row += b"\r\n"
        parts.append(bytes(row)); total += len(row)
text = b"".join(parts)[:size]
open(work + "/text", "wb").write(text)

def compress(data):
    out = []
    for at in range(0, len(data), 60000):
        piece = data[at:at + 60000]
        packed = zlib.compress(piece, 6)
        out.append(struct.pack(">II", len(packed), len(piece)))
        out.append(packed)
    return b"".join(out)

def decompress(path):
    out = []
    with open(path, "rb") as f:
        while True:
            head = f.read(8)
            if len(head) < 8:
                break
            c, u = struct.unpack(">II", head)
            out.append(zlib.decompress(f.read(c), 15, 2097151))
    return b"".join(out)

best_c = best_d = 1e9
for _ in range(3):
    t = time.perf_counter(); eis = compress(text); best_c = min(best_c, time.perf_counter() - t)
open(work + "/text.eis", "wb").write(eis)
for _ in range(3):
    t = time.perf_counter(); back = decompress(work + "/text.eis"); best_d = min(best_d, time.perf_counter() - t)
assert back == text
print(best_c * 1000, best_d * 1000, len(eis))
PY
)
read -r py_c py_d eis_size <<<"$peer"
ours=$(EIS_BENCH_TEXT="$work/text" TMPDIR="$work" "$bench" --benchmark_format=csv 2>/dev/null | grep '^"BM_')
our_c=$(echo "$ours" | grep BM_EisCompress | cut -d, -f3)
our_d=$(echo "$ours" | grep BM_EisDecompress | cut -d, -f3)
awk -v oc="$our_c" -v od="$our_d" -v pc="$py_c" -v pd="$py_d" -v n="$eis_size" 'BEGIN {
  mb = 50
  printf "compress 50 MB:   ours %.1f ms (%.0f MB/s), Python zlib %.1f ms (%.0f MB/s), %.2fx; %d bytes compressed\n", oc, mb * 1000 / oc, pc, mb * 1000 / pc, pc / oc, n
  printf "decompress 50 MB: ours %.1f ms (%.0f MB/s), Python zlib %.1f ms (%.0f MB/s), %.2fx\n", od, mb * 1000 / od, pd, mb * 1000 / pd, pd / od
}'
