#!/bin/sh
# JPEG round trips through the script functions beside libjpeg-turbo's own
# programs on the same 12-megapixel photograph-like picture (a smooth picture
# with fine noise, as bench/jpeg_bench.cpp makes it):
#   encode: ImageLoad of a 24-bit BMP, ImageExportJPEG at quality 75
#           against cjpeg -quality 75 reading the same BMP;
#   decode: ImageLoad of the JPEG, ImageExportBMP (a 32-bit BMP)
#           against djpeg -bmp (a 24-bit BMP).
# The figure is CPU time (perf stat's task-clock, the median of the runs),
# which a machine loaded by other work changes less than wall time; an empty
# script's time is printed too, so the start of CadrelBasic can be told
# apart. Needs libjpeg-turbo-progs and perf.
# Usage: bench/jpeg_scripts_vs_libjpeg_tools.sh [build folder] [runs]
# (KEEP=1 leaves the work folder with the pictures and scripts; HUGE_PAGES=off
# runs every program, ours and the peers, with transparent huge pages
# switched off for the process, as a system set to "never" would run them.)
set -eu
# PR_SET_THP_DISABLE (41) holds for this shell and everything it starts.
if [ "${HUGE_PAGES:-on}" = off ] && ! grep -q 'THP_enabled:[[:space:]]*0' /proc/self/status; then
  exec python3 -c 'import ctypes, os, sys
if ctypes.CDLL(None).prctl(41, 1, 0, 0, 0) != 0: sys.exit("huge pages cannot be switched off")
os.execvp("sh", ["sh"] + sys.argv[1:])' "$0" "$@"
fi
build=${1:-build}
runs=${2:-5}
program="$build/Applications/Console/CadrelBasic"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
for tool in cjpeg djpeg perf python3; do
  command -v "$tool" > /dev/null || { echo "$tool is needed" >&2; exit 1; }
done
work=$(mktemp -d) || exit 2
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

python3 - "$work/picture.ppm" <<'PY'
import sys
W, H = 4000, 3000
seed, noise = 1, bytearray(W * 3 + 997)
for i in range(len(noise)):
    seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
    noise[i] = seed >> 28
with open(sys.argv[1], "wb") as out:
    out.write(b"P6\n%d %d\n255\n" % (W, H))
    for y in range(H):
        shift = (y * 131) % 997
        n = noise[shift:shift + W * 3]
        row = bytearray(W * 3)
        row[0::3] = bytes(((x // 16) + n[3 * x]) & 255 for x in range(W))
        row[1::3] = bytes(((y // 12) + n[3 * x + 1]) & 255 for x in range(W))
        row[2::3] = bytes((((x + y) // 28) + n[3 * x + 2]) & 255 for x in range(W))
        out.write(row)
PY
cjpeg -quality 75 -outfile "$work/picture.jpg" "$work/picture.ppm"
djpeg -bmp -outfile "$work/picture.bmp" "$work/picture.jpg"

cat > "$work/empty.cx" <<EOF
int main() {
  return 0;
}
EOF
cat > "$work/encode.cx" <<EOF
int main() {
  handle h;
  int r;
  h = ImageLoad("$work/picture.bmp");
  r = ImageExportJPEG(h, "$work/ours.jpg", 75);
  if (r != 0) {
    ConsolePrint("export failed: %08X\n", r);
  }
  return 0;
}
EOF
cat > "$work/decode.cx" <<EOF
int main() {
  handle h;
  int r;
  h = ImageLoad("$work/picture.jpg");
  r = ImageExportBMP(h, "$work/ours.bmp");
  if (r < 0) {
    ConsolePrint("export failed: %08X\n", r);
  }
  return 0;
}
EOF

# The median task-clock of `runs` runs of a command, in ms.
cpu_ms() {
  i=0
  : > "$work/times"
  while [ "$i" -lt "$runs" ]; do
    perf stat -x, -e task-clock sh -c "$1" 2>&1 >/dev/null | tail -n 1 | cut -d, -f1 >> "$work/times"
    i=$((i + 1))
  done
  sort -n "$work/times" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
export program work
empty=$(cpu_ms "\"\$program\" \"\$work/empty.cx\"")
ours_encode=$(cpu_ms "\"\$program\" \"\$work/encode.cx\"")
cjpeg_time=$(cpu_ms "cjpeg -quality 75 -outfile \"\$work/peer.jpg\" \"\$work/picture.bmp\"")
ours_decode=$(cpu_ms "\"\$program\" \"\$work/decode.cx\"")
djpeg_time=$(cpu_ms "djpeg -bmp -outfile \"\$work/peer.bmp\" \"\$work/picture.jpg\"")
[ -s "$work/ours.jpg" ] && [ -s "$work/ours.bmp" ] || { echo "the scripts wrote no pictures" >&2; exit 1; }
awk -v h="${HUGE_PAGES:-on}" -v e="$empty" -v oe="$ours_encode" -v c="$cjpeg_time" -v od="$ours_decode" -v d="$djpeg_time" -v n="$runs" 'BEGIN {
  printf "4000 x 3000, median CPU of %d runs (huge pages %s); an empty script takes %.0f ms\n", n, h, e
  printf "encode: ours %.0f ms, cjpeg %.0f ms, ratio %.2f\n", oe, c, oe / c
  printf "decode: ours %.0f ms, djpeg %.0f ms, ratio %.2f\n", od, d, od / d
}'
