#!/usr/bin/env bash
# Times two pages that load the reader's font and image paths hard, with
# hyperfine:
# - a 1000 x 1000 Separation image whose tint transform is a calculator
#   function (run, and so read and tokenized, once per sample), interpreted
#   into a page record, against MuPDF's mutool draw rendering the page;
# - 2000 lines that switch between two Type0 fonts on every line (each load
#   of a Type0 font reads its ToUnicode CMap again), read as text, against
#   poppler's pdftotext -raw.
# Usage: tools/pdf_peer/font_image_rate.sh PDF_PEER [RUNS]
set -euo pipefail
peer=$1
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'EOF'
import sys, zlib
work = sys.argv[1]

def pdf(objects):
    out = bytearray(b"%PDF-1.5\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    return bytes(out)

def stream(inside, data):
    return b"<< " + inside + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"

def page(content, resources, extra):
    return pdf([b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources +
                b" /Contents 4 0 R >>", stream(b"", content)] + extra)

samples = bytes((x * 7 + y * 3) & 0xFF for y in range(1000) for x in range(1000))
tint = b"{ dup 0.5 mul exch dup 0.25 mul exch dup 2 div exch 1 exch sub }"
with open(work + "/separation.pdf", "wb") as f:
    f.write(page(b"q 500 0 0 500 50 150 cm /I Do Q", b"<< /XObject << /I 5 0 R >> >>",
                 [stream(b"/Type /XObject /Subtype /Image /Width 1000 /Height 1000 /BitsPerComponent 8"
                         b" /ColorSpace [/Separation /Spot /DeviceCMYK 6 0 R] /Filter /FlateDecode",
                         zlib.compress(samples)),
                  stream(b"/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]", tint)]))

cmap = [b"/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /T def /CMapType 2 def",
        b"1 begincodespacerange <0000> <FFFF> endcodespacerange", b"100 beginbfchar"]
cmap += [b"<%04X> <%04X>" % (c, 0x41 + c % 26) for c in range(1, 101)]
cmap += [b"endbfchar", b"1 beginbfrange <0100> <01FF> <0061> endbfrange", b"endcmap end end"]
cmap = b"\n".join(cmap)
lines = []
for n in range(2000):
    codes = b"".join(b"%04X" % (1 + (n + k) % 100) for k in range(40))
    lines.append(b"BT /F%d 8 Tf 20 %d Td <%s> Tj ET" % (1 + n % 2, 780 - (n % 95) * 8, codes))
font = (b"<< /Type /Font /Subtype /Type0 /BaseFont /F%d /Encoding /Identity-H /DescendantFonts [%d 0 R]"
        b" /ToUnicode 9 0 R >>")
cid = b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /F /DW 500 /W [1 [600 700 800]] >>"
with open(work + "/type0_switch.pdf", "wb") as f:
    f.write(page(b"\n".join(lines), b"<< /Font << /F1 5 0 R /F2 6 0 R >> >>",
                 [font % (1, 7), font % (2, 8), cid, cid, stream(b"", cmap)]))
EOF
"$peer" images "$work/separation.pdf"
hyperfine --warmup 1 --runs "$runs" --export-markdown "$work/image.md" \
  -n "Separation image, page record" "$peer records $work/separation.pdf" \
  -n "mutool draw" "mutool draw -q -r 72 -o $work/out.png $work/separation.pdf" > /dev/null
cat "$work/image.md"
hyperfine --warmup 1 --runs "$runs" --export-markdown "$work/text.md" \
  -n "Type0 switched per line, page text" "$peer text $work/type0_switch.pdf" \
  -n "pdftotext -raw" "pdftotext -raw $work/type0_switch.pdf $work/out.txt" > /dev/null
cat "$work/text.md"
