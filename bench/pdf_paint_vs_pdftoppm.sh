#!/usr/bin/env bash
# Times our page painter (pdf_paint_peer) painting one page of 10,000 paths
# at 96 dpi against poppler's pdftoppm -r 96 and, when installed, MuPDF's
# mutool draw -r 96; each reads the file and writes the page as a P6
# picture. The page is made here: fills by both rules, strokes with caps,
# joins and dashes, curves, clips and half-opaque fills, in many colours.
# The best of five runs each, with the ratios.
# Usage: bench/pdf_paint_vs_pdftoppm.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ours="$build/FrameWork/Translate/conversion/pdf_paint_peer"
[ -x "$ours" ] || ours=$(find "$build" -name pdf_paint_peer -type f -perm -u+x | head -1)
[ -n "$ours" ] && [ -x "$ours" ] || { echo "build pdf_paint_peer first (cmake --build $build --target pdf_paint_peer)" >&2; exit 1; }
command -v pdftoppm >/dev/null || { echo "skipped: pdftoppm missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/paths.pdf" <<'PY'
import random, sys
random.seed(116)
parts = []
for n in range(10000):
    r, g, b = random.random(), random.random(), random.random()
    x, y = random.uniform(10, 560), random.uniform(10, 740)
    w, h = random.uniform(4, 60), random.uniform(4, 60)
    kind = n % 8
    if kind == 0:
        parts.append(f"{r:.3f} {g:.3f} {b:.3f} rg {x:.2f} {y:.2f} {w:.2f} {h:.2f} re f")
    elif kind == 1:
        parts.append(f"{r:.3f} {g:.3f} {b:.3f} rg {x:.2f} {y:.2f} m {x+w:.2f} {y+h:.2f} l {x+w:.2f} {y:.2f} l "
                     f"{x:.2f} {y+h:.2f} l h f*")
    elif kind == 2:
        parts.append(f"{r:.3f} {g:.3f} {b:.3f} RG {1 + n % 5} w {n % 3} J {n % 3} j {x:.2f} {y:.2f} m "
                     f"{x+w:.2f} {y+h:.2f} l {x+w:.2f} {y:.2f} l S")
    elif kind == 3:
        parts.append(f"{r:.3f} {g:.3f} {b:.3f} RG 2 w [6 3] 0 d {x:.2f} {y:.2f} m {x+w:.2f} {y+h:.2f} l S [] 0 d")
    elif kind == 4:
        parts.append(f"{r:.3f} {g:.3f} {b:.3f} rg {x:.2f} {y:.2f} m {x+w:.2f} {y:.2f} {x+w:.2f} {y+h:.2f} "
                     f"{x:.2f} {y+h:.2f} c h f")
    elif kind == 5:
        parts.append(f"{r:.3f} {g:.3f} {b:.3f} rg 0 0 0 RG 1 w {x:.2f} {y:.2f} {w:.2f} {h:.2f} re B")
    elif kind == 6:
        parts.append(f"q {x:.2f} {y:.2f} {w:.2f} {h:.2f} re W n {r:.3f} {g:.3f} {b:.3f} rg "
                     f"{x-10:.2f} {y-10:.2f} m {x+w+10:.2f} {y+h/2:.2f} l {x:.2f} {y+h+10:.2f} l h f Q")
    else:
        parts.append(f"q /Half gs {r:.3f} {g:.3f} {b:.3f} rg {x:.2f} {y:.2f} {w:.2f} {h:.2f} re f Q")
content = "\n".join(parts).encode()
bodies = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /ExtGState << /Half << /Type /ExtGState /ca 0.5 >> >> >>"
    b" /Contents 4 0 R >>",
    b"<< /Length " + str(len(content)).encode() + b" >>\nstream\n" + content + b"\nendstream",
]
out = bytearray(b"%PDF-1.4\n")
offsets = []
for n, body in enumerate(bodies):
    offsets.append(len(out))
    out += f"{n + 1} 0 obj\n".encode() + body + b"\nendobj\n"
xref = len(out)
out += f"xref\n0 {len(bodies) + 1}\n0000000000 65535 f \n".encode()
for offset in offsets:
    out += f"{offset:010d} 00000 n \n".encode()
out += f"trailer\n<< /Size {len(bodies) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY

best() {
  local best=999999
  for _ in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    best=$(echo "$end - $start" | bc -l | awk -v b="$best" '{print ($1 < b) ? $1 : b}')
  done
  echo "$best"
}

t_ours=$(best "$ours" "$work/paths.pdf" "$work/ours.ppm")
t_poppler=$(best pdftoppm -r 96 -singlefile "$work/paths.pdf" "$work/poppler")
printf 'one page of 10,000 paths at 96 dpi\n'
printf 'pdf_paint_peer (ours)   %8.3f s\n' "$t_ours"
printf 'pdftoppm -r 96          %8.3f s   ours/poppler %.2f\n' "$t_poppler" "$(echo "$t_ours / $t_poppler" | bc -l)"
if command -v mutool >/dev/null; then
  t_mupdf=$(best mutool draw -q -r 96 -o "$work/mupdf.ppm" "$work/paths.pdf" 1)
  printf 'mutool draw -r 96       %8.3f s   ours/mupdf   %.2f\n' "$t_mupdf" "$(echo "$t_ours / $t_mupdf" | bc -l)"
else
  echo "mutool draw: not installed"
fi
