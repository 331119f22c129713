#!/usr/bin/env bash
# Takes the CFF table out of every fonts-urw-base35 font, times
# cff_to_otf_bench wrapping them all as OpenType fonts against fontTools'
# FontBuilder doing the same (reading the CFF, measuring every glyph,
# character map from the glyph names, head, hhea, hmtx, maxp, name, OS/2,
# post and the CFF table written), and prints the ratio.
# Usage: bench/cff_to_otf_vs_fonttools.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/cff_to_otf_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target cff_to_otf_bench)" >&2; exit 1; }
fonts=/usr/share/fonts/opentype/urw-base35
ls "$fonts"/*.otf >/dev/null 2>&1 || { echo "fonts-urw-base35 is not installed" >&2; exit 77; }
/usr/bin/python3 -c "import fontTools" 2>/dev/null || { echo "python3-fonttools is not installed" >&2; exit 77; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

/usr/bin/python3 - "$fonts" "$folder" <<'PY'
import glob, os, sys
from fontTools.ttLib import TTFont
for n, path in enumerate(sorted(glob.glob(os.path.join(sys.argv[1], "*.otf")))):
    open(os.path.join(sys.argv[2], "%02d.cff" % n), "wb").write(TTFont(path).reader["CFF "])
PY

ours=$(CFF_TO_OTF_FOLDER="$folder" "$bench" --benchmark_format=csv 2>/dev/null | awk -F, '/_median/ {print $3; exit}')
python=$(/usr/bin/python3 - "$folder" <<'PY'
import glob, io, os, sys, time
from fontTools import agl
from fontTools.cffLib import CFFFontSet
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.boundsPen import BoundsPen
from fontTools.ttLib import newTable

def wrap(data):
    cff = CFFFontSet()
    cff.decompile(io.BytesIO(data), None)
    name = cff.fontNames[0]
    top = cff[name]
    order = top.getGlyphOrder()
    strings = top.CharStrings
    metrics, cmap = {}, {}
    for glyph in order:
        pen = BoundsPen(strings)
        strings[glyph].draw(pen)
        metrics[glyph] = (strings[glyph].width, pen.bounds[0] if pen.bounds else 0)
        text = agl.toUnicode(glyph)
        if len(text) == 1:
            cmap[ord(text)] = glyph
    box = top.FontBBox
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap(cmap)
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=box[3], descent=box[1])
    builder.setupNameTable({"familyName": getattr(top, "FamilyName", name), "styleName": getattr(top, "Weight", "Regular")})
    builder.setupOS2()
    builder.setupPost()
    builder.setupMaxp()
    table = newTable("CFF ")
    table.cff = cff
    builder.font["CFF "] = table
    out = io.BytesIO()
    builder.save(out)
    return out.getvalue()

fonts = [open(p, "rb").read() for p in sorted(glob.glob(os.path.join(sys.argv[1], "*.cff")))]
best = None
for _ in range(3):
    start = time.perf_counter()
    for data in fonts:
        wrap(data)
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print("%.1f" % (best * 1000))
PY
)
echo "cff_to_otf: ${ours} ms for $(ls "$folder" | wc -l) fonts; fontTools FontBuilder: ${python} ms; fontTools takes $(awk -v a="$python" -v b="$ours" 'BEGIN {printf "%.1f", a / b}') times as long"
