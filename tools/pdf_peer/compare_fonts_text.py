#!/usr/bin/env python3
"""Compares the page interpreter's fonts, texts and images with poppler.

  compare_fonts_text.py PDF_PEER --fixtures DIR [MANUAL.pdf ...]

Fixtures are written into DIR: a ps2pdf page (ghostscript: Type 1C fonts
with Differences), hand-written TrueType, Type0 (Identity-H with a
ToUnicode CMap of bfchar and bfrange entries and two-character
destinations) and Type1 pages, and a page of images (gray, RGB, CMYK,
Indexed, Separation, stencil, soft mask, DCT, JPX). For each fixture and
manual:

- fonts: the set of (BaseFont, kind, embedded) of `pdf_peer fonts` equals
  `pdffonts`';
- text: each page's text equals `pdftotext -raw`'s, both read as Unicode,
  put in NFKC form and stripped of white space (fixtures exactly, manuals
  with a similarity of at least MANUAL_RATIO);
- images: each page's (width, height) multiset equals `pdfimages -list`'s.

Exit code 0 when everything agrees; the differences are printed otherwise.
"""
import difflib
import io
import os
import subprocess
import sys
import unicodedata
import zlib

# Manual pages hold fonts without an Encoding (TeX's Computer Modern): their
# codes are shown raw, where poppler reads the embedded program's own
# encoding, so ligatures, quotes and math brackets differ.
MANUAL_RATIO = 0.93


def run(args):
    return subprocess.run(args, capture_output=True, check=False).stdout


def pdf(objects, root=1):
    """A PDF file of numbered object bodies (bytes) with its xref table."""
    out = io.BytesIO()
    out.write(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for n, body in enumerate(objects, 1):
        offsets.append(out.tell())
        out.write(b"%d 0 obj\n" % n + body + b"\nendobj\n")
    xref = out.tell()
    out.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1))
    for offset in offsets:
        out.write(b"%010d 00000 n \n" % offset)
    out.write(b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, root, xref))
    return out.getvalue()


def stream(dictionary, data, compress=False):
    if compress:
        data = zlib.compress(data)
        dictionary += b" /Filter /FlateDecode"
    return b"<< " + dictionary + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream"


def page_document(content, resources, extra):
    """Catalog 1, pages 2, page 3, content 4, then `extra` from 5 on."""
    objects = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
               b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources +
               b" /Contents 4 0 R >>", stream(b"", content)] + extra
    return pdf(objects)


def ttf_bytes():
    for path in ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                 "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"):
        if os.path.exists(path):
            with open(path, "rb") as f:
                return f.read()
    return None


def fax_strip(folder):
    """A 32 by 8 picture coded in Group 4 by netpbm's pnmtotiff, or None."""
    import struct
    pbm = os.path.join(folder, "fax.pbm")
    with open(pbm, "wb") as f:
        f.write(b"P4\n32 8\n" + bytes([0xF0, 0x0F, 0xAA, 0x55]) * 8)
    tiff = subprocess.run(["pnmtotiff", "-g4", pbm], capture_output=True, check=False).stdout
    if len(tiff) < 8:
        return None
    order = "<" if tiff[:2] == b"II" else ">"
    ifd = struct.unpack(order + "I", tiff[4:8])[0]
    count = struct.unpack(order + "H", tiff[ifd:ifd + 2])[0]
    tags = {}
    for n in range(count):
        tag, kind, _, value = struct.unpack(order + "HHII", tiff[ifd + 2 + 12 * n:ifd + 14 + 12 * n])
        if kind == 3:
            value = value & 0xFFFF if order == "<" else value >> 16
        tags[tag] = value
    offset, length = tags.get(273), tags.get(279)
    return tiff[offset:offset + length] if offset and length else None


def fixtures(folder):
    os.makedirs(folder, exist_ok=True)
    made = []

    def write(name, data):
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(data)
        made.append(path)

    # ghostscript: Type 1C fonts, re-encoded ones with Differences.
    ps = b"""%!PS
/reencode { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall
  /Encoding ISOLatin1Encoding def currentdict end definefont pop } def
/TimesLatin /Times-Roman reencode
/TimesLatin findfont 14 scalefont setfont 72 700 moveto (Caf\\351 na\\357ve \\253quoted\\273 text) show
/Helvetica-Bold findfont 12 scalefont setfont 72 680 moveto (Bold heading: do not stop) show
/Courier findfont 10 scalefont setfont 72 660 moveto (mono 0123456789) show
showpage
"""
    ps_path = os.path.join(folder, "gs_text.ps")
    with open(ps_path, "wb") as f:
        f.write(ps)
    out_path = os.path.join(folder, "gs_text.pdf")
    subprocess.run(["ps2pdf", ps_path, out_path], check=False, capture_output=True)
    if os.path.exists(out_path):
        made.append(out_path)

    # A standard font without Widths, WinAnsi and Differences.
    write("type1_differences.pdf", page_document(
        b"BT /F1 12 Tf 72 700 Td (Plain \x93quoted\x94 \x80 text) Tj 0 -20 Td (\x01\x02 swapped) Tj ET",
        b"<< /Font << /F1 5 0 R >> >>",
        [b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding"
         b" /BaseEncoding /WinAnsiEncoding /Differences [1 /Euro /bullet] >> >>"]))

    ttf = ttf_bytes()
    if ttf:
        widths = b" ".join(b"600" for _ in range(32, 256))
        write("truetype.pdf", page_document(
            b"BT /F1 12 Tf 72 700 Td (TrueType text \x80 \xe9t\xe9) Tj ET",
            b"<< /Font << /F1 5 0 R >> >>",
            [b"<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+DejaVuSans /Encoding /WinAnsiEncoding"
             b" /FirstChar 32 /LastChar 255 /Widths [" + widths + b"] /FontDescriptor 6 0 R >>",
             b"<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSans /Flags 32 /FontBBox [0 0 1000 1000]"
             b" /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
             stream(b"/Length1 %d" % len(ttf), ttf, compress=True)]))
        cmap = b"""/CIDInit /ProcSet findresource begin 12 dict begin begincmap
/CMapName /Test def /CMapType 2 def
1 begincodespacerange <0000> <FFFF> endcodespacerange
3 beginbfchar <0001> <0054> <0002> <00660069> <0003> <0020> endbfchar
2 beginbfrange <0010> <0019> <0061> <0020> <0022> [<0058> <0059> <005A>] endbfrange
endcmap CMapName currentdict /CMap defineresource pop end end
"""
        write("type0_tounicode.pdf", page_document(
            b"BT /F1 12 Tf 72 700 Td <000100020003001000110012001300140015> Tj 0 -20 Td <002000210022> Tj ET",
            b"<< /Font << /F1 5 0 R >> >>",
            [b"<< /Type /Font /Subtype /Type0 /BaseFont /ABCDEF+DejaVuSans /Encoding /Identity-H"
             b" /DescendantFonts [6 0 R] /ToUnicode 8 0 R >>",
             b"<< /Type /Font /Subtype /CIDFontType2 /BaseFont /ABCDEF+DejaVuSans /CIDSystemInfo"
             b" << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 7 0 R"
             b" /DW 600 /W [1 [500 600]] /CIDToGIDMap /Identity >>",
             b"<< /Type /FontDescriptor /FontName /ABCDEF+DejaVuSans /Flags 32 /FontBBox [0 0 1000 1000]"
             b" /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 9 0 R >>",
             stream(b"", cmap), stream(b"/Length1 %d" % len(ttf), ttf, compress=True)]))

    # Images of each kind.
    def image(inside, data, compress=True):
        return stream(b"/Type /XObject /Subtype /Image " + inside, data, compress)

    jpeg = None
    try:
        from PIL import Image
        buffer = io.BytesIO()
        Image.new("RGB", (16, 8), (200, 30, 30)).save(buffer, "JPEG")
        jpeg = buffer.getvalue()
    except ImportError:
        pass
    images = [
        image(b"/Width 4 /Height 3 /ColorSpace /DeviceGray /BitsPerComponent 8", bytes(range(12))),
        image(b"/Width 5 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", bytes(30)),
        image(b"/Width 3 /Height 3 /ColorSpace /DeviceCMYK /BitsPerComponent 8", bytes(36)),
        image(b"/Width 6 /Height 1 /ColorSpace [/Indexed /DeviceRGB 1 <FF000000FF00>] /BitsPerComponent 1",
              b"\xa0"),
        image(b"/Width 2 /Height 2 /ColorSpace [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1]"
              b" /C0 [0 0 0 0] /C1 [0 1 0 0] /N 1 >>] /BitsPerComponent 8", b"\x00\x40\x80\xff"),
        image(b"/Width 16 /Height 2 /ImageMask true /Decode [1 0]", b"\xf0\x0f\xf0\x0f"),
        image(b"/Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 14 0 R", bytes(12)),
        image(b"/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", b"\x00\x40\x80\xff"),
        image(b"/Width 7 /Height 9 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /JPXDecode",
              b"\x00\x00\x00\x0cjP  \r\n\x87\n", compress=False),
    ]
    fax = fax_strip(folder)
    if fax:
        images.append(stream(b"/Type /XObject /Subtype /Image /Width 32 /Height 8 /ImageMask true"
                             b" /Filter /CCITTFaxDecode /DecodeParms << /K -1 /Columns 32 /Rows 8 >>", fax))
    names = [b"/I%d %d 0 R" % (n, 7 + n) for n in range(len(images))]
    draws = b"".join(b"q 50 0 0 50 %d 500 cm /I%d Do Q " % (60 * n, n) for n in range(len(images)) if n != 7)
    if jpeg:
        images.append(stream(b"/Type /XObject /Subtype /Image /Width 16 /Height 8 /ColorSpace /DeviceRGB"
                             b" /BitsPerComponent 8 /Filter /DCTDecode", jpeg))
        names.append(b"/I%d %d 0 R" % (len(images) - 1, 7 + len(images) - 1))
        draws += b"q 50 0 0 50 60 400 cm /I%d Do Q " % (len(images) - 1)
    # Objects: 5 font (unused), 6 spare, images from 7 (the soft mask is 14).
    extra = [b"<< >>", b"<< >>"] + images
    content = draws
    resources = b"<< /XObject << " + b" ".join(names) + b" >> >>"
    body = page_document(content, resources, extra)
    write("images.pdf", body)
    return made


def peer_fonts(peer, path):
    out = run([peer, "fonts", path]).decode("latin-1")
    return sorted(set(tuple(line[5:].split("|")) for line in out.splitlines() if line.startswith("font ")))


def poppler_fonts(path):
    lines = run(["pdffonts", path]).decode("latin-1").splitlines()
    if len(lines) < 2:
        return []
    # Columns from the dashes under the header.
    spans, start = [], None
    for i, c in enumerate(lines[1] + " "):
        if c == "-" and start is None:
            start = i
        elif c != "-" and start is not None:
            spans.append((start, i))
            start = None
    fonts = set()
    for line in lines[2:]:
        cells = [line[a:b + 1].strip() for a, b in spans]
        fonts.add((cells[0], cells[1], cells[3]))
    return sorted(fonts)


def normal(text):
    return "".join(c for c in unicodedata.normalize("NFKC", text) if not c.isspace())


def peer_text(peer, path):
    return [normal(page) for page in run([peer, "text", path]).decode("utf-8", "replace").split("\f")[:-1]]


def poppler_text(path):
    pages = run(["pdftotext", "-raw", "-enc", "UTF-8", path, "-"]).decode("utf-8", "replace").split("\f")
    return [normal(page) for page in pages[:-1]]


def peer_images(peer, path):
    out = {}
    for line in run([peer, "images", path]).decode().splitlines():
        _, page, width, height, _ = line.split()
        out.setdefault(int(page), []).append((int(width), int(height)))
    return {k: sorted(v) for k, v in out.items()}


def poppler_images(path):
    out = {}
    for line in run(["pdfimages", "-list", path]).decode().splitlines()[2:]:
        cells = line.split()
        out.setdefault(int(cells[0]), []).append((int(cells[3]), int(cells[4])))
    return {k: sorted(v) for k, v in out.items()}


def main():
    args = sys.argv[1:]
    if len(args) < 1:
        sys.exit(__doc__)
    peer = args.pop(0)
    folder = None
    if args[:1] == ["--fixtures"]:
        folder = args[1]
        args = args[2:]
    fixture_files = fixtures(folder) if folder else []
    failures = 0
    failed_files = set()
    for path in fixture_files + args:
        before = failures
        exact = path in fixture_files
        name = os.path.basename(path)
        ours, theirs = peer_fonts(peer, path), poppler_fonts(path)
        if ours != theirs:
            failures += 1
            print("%s: fonts differ\n  ours   %s\n  poppler %s" % (name, ours, theirs))
        ours_text, their_text = peer_text(peer, path), poppler_text(path)
        if len(ours_text) != len(their_text):
            failures += 1
            print("%s: %d pages of text against %d" % (name, len(ours_text), len(their_text)))
        for n, (a, b) in enumerate(zip(ours_text, their_text)):
            ratio = 1.0 if a == b else difflib.SequenceMatcher(None, a, b, autojunk=False).ratio()
            if (exact and a != b) or ratio < MANUAL_RATIO:
                failures += 1
                print("%s page %d: text differs (similarity %.3f)\n  ours    %s\n  poppler %s" %
                      (name, n + 1, ratio, a[:300], b[:300]))
        ours_images, their_images = peer_images(peer, path), poppler_images(path)
        if ours_images != their_images:
            failures += 1
            print("%s: images differ\n  ours    %s\n  poppler %s" % (name, ours_images, their_images))
        if failures > before:
            failed_files.add(path)
        print("%s: %d fonts, %d pages, %d images" %
              (name, len(ours), len(ours_text), sum(len(v) for v in ours_images.values())))
    total = len(fixture_files + args)
    print("%d passed, %d failed" % (total - len(failed_files), len(failed_files)))
    sys.exit(1 if failures else 0)


main()
