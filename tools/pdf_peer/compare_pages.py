#!/usr/bin/env python3
"""Compares the page interpreter with poppler and MuPDF.

For every file: the page count, MediaBox and CropBox of each page against
`pdfinfo -box` (the interpreter keeps whole points, cut toward zero), and
each page's fills, strokes and clips against `mutool trace`: their numbers,
and for each fill and stroke in order its box over the path's end points,
mapped into MuPDF's top-left space, within 0.01.

Usage: compare_pages.py PDF_PEER [--fixtures DIR] FILE...
With --fixtures, hand-written vector pages and a ps2pdf (ghostscript)
conversion are written into DIR first and compared too. Prints one line
per file and exits 1 when any file differs.
"""
import math
import re
import subprocess
import sys

TOLERANCE = 0.01


def run(args):
    return subprocess.run(args, capture_output=True, text=True, errors="replace").stdout


def poppler_boxes(path, pages):
    out = run(["pdfinfo", "-box", "-f", "1", "-l", str(pages), path])
    boxes = {}
    for line in out.splitlines():
        m = re.match(r"Page\s+(\d+)\s+(MediaBox|CropBox):\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+)", line)
        if m:
            boxes.setdefault(int(m.group(1)), {})[m.group(2)] = [float(v) for v in m.groups()[2:]]
    count = re.search(r"^Pages:\s+(\d+)", run(["pdfinfo", path]), re.M)
    return (int(count.group(1)) if count else 0), boxes


def ours_pages(peer, path):
    pages = {}
    for line in run([peer, "pages", path]).splitlines():
        m = re.match(r"page (\d+) media (.+) crop (.+)", line)
        if m:
            pages[int(m.group(1))] = ([int(v) for v in m.group(2).split()], [int(v) for v in m.group(3).split()])
    return pages


def transform(matrix, x, y):
    a, b, c, d, e, f = matrix
    return a * x + c * y + e, b * x + d * y + f


def mutool_paths(path):
    """Per page: counts and the boxes of fills and strokes, in order."""
    pages = {}
    page = None
    current = None
    out = run(["mutool", "trace", path])
    for line in out.splitlines():
        line = line.strip()
        m = re.match(r'<page number="(\d+)" mediabox="([^"]+)"', line)
        if m:
            page = {"fills": [], "strokes": [], "clips": 0, "mediabox": [float(v) for v in m.group(2).split()]}
            pages[int(m.group(1))] = page
            continue
        m = re.match(r"<(fill_path|stroke_path|clip_path|clip_stroke_path)\b.*transform=\"([^\"]+)\"", line)
        if m and page is not None:
            kind = m.group(1)
            if kind.startswith("clip"):
                page["clips"] += 1
            current = {"kind": kind, "matrix": [float(v) for v in m.group(2).split()], "points": []}
            continue
        if current is not None:
            m = re.match(r"<(moveto|lineto) x=\"([^\"]+)\" y=\"([^\"]+)\"", line)
            if m:
                current["points"].append(transform(current["matrix"], float(m.group(2)), float(m.group(3))))
                continue
            m = re.match(r"<curveto .*x3=\"([^\"]+)\" y3=\"([^\"]+)\"", line)
            if m:
                current["points"].append(transform(current["matrix"], float(m.group(1)), float(m.group(2))))
                continue
            if line.startswith("</"):
                pts = current["points"]
                if pts and current["kind"] in ("fill_path", "stroke_path"):
                    box = (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts),
                           max(p[1] for p in pts))
                    page["fills" if current["kind"] == "fill_path" else "strokes"].append(box)
                current = None
    return pages


def ours_paths(peer, path):
    pages = {}
    page = None
    for line in run([peer, "paint", path]).splitlines():
        m = re.match(r"page (\d+) fills (\d+) strokes (\d+) clips (\d+)", line)
        if m:
            page = {"fills": [], "strokes": [], "clips": int(m.group(4))}
            pages[int(m.group(1))] = page
            continue
        parts = line.split()
        if page is not None and len(parts) == 5 and parts[0] in ("fill", "stroke"):
            page[parts[0] + "s"].append(tuple(float(v) for v in parts[1:]))
    return pages


def to_top_left(box, mediabox):
    x0, y0, x1, y1 = mediabox
    left, bottom, right, top = box
    return (left - x0, y1 - top, right - x0, y1 - bottom)


def compare(peer, path):
    problems = []
    count, boxes = poppler_boxes(path, 100000)
    ours = ours_pages(peer, path)
    if count != len(ours):
        problems.append("pages %d, poppler %d" % (len(ours), count))
    for number, (media, crop) in sorted(ours.items()):
        theirs = boxes.get(number, {})
        want_media = [math.trunc(v) for v in theirs.get("MediaBox", [])]
        if want_media and media != want_media:
            problems.append("page %d MediaBox %s, poppler %s" % (number, media, want_media))
        # Poppler keeps the CropBox inside the MediaBox; compare the same.
        if "CropBox" in theirs:
            want_crop = [math.trunc(v) for v in theirs["CropBox"]]
            inside = [max(crop[0], media[0]), max(crop[1], media[1]), min(crop[2], media[2]), min(crop[3], media[3])]
            if inside != want_crop and crop != want_crop:
                problems.append("page %d CropBox %s, poppler %s" % (number, crop, want_crop))
    theirs = mutool_paths(path)
    mine = ours_paths(peer, path)
    compared = 0
    for number, page in sorted(mine.items()):
        other = theirs.get(number)
        if other is None:
            problems.append("page %d missing from mutool" % number)
            continue
        for key in ("fills", "strokes"):
            if len(page[key]) != len(other[key]):
                problems.append("page %d %s %d, mutool %d" % (number, key, len(page[key]), len(other[key])))
                continue
            for n, (a, b) in enumerate(zip(page[key], other[key])):
                a = to_top_left(a, other["mediabox"])
                compared += 1
                if any(abs(u - v) > TOLERANCE for u, v in zip(a, b)):
                    problems.append("page %d %s %d box %s, mutool %s" % (number, key, n, a, b))
                    break
        if page["clips"] != other["clips"]:
            problems.append("page %d clips %d, mutool %d" % (number, page["clips"], other["clips"]))
    return len(ours), compared, problems


def build_pdf(contents, media="0 0 612 792", extra=""):
    """One page per content stream, with a correct cross-reference table."""
    bodies = ["<< /Type /Catalog /Pages 2 0 R >>", None]
    kids = []
    for content in contents:
        page = len(bodies) + 1
        kids.append("%d 0 R" % page)
        bodies.append("<< /Type /Page /Parent 2 0 R /MediaBox [%s] %s /Resources << >> /Contents %d 0 R >>"
                      % (media, extra, page + 1))
        bodies.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content))
    bodies[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(contents))
    out = "%PDF-1.4\n"
    offsets = []
    for n, body in enumerate(bodies):
        offsets.append(len(out))
        out += "%d 0 obj\n%s\nendobj\n" % (n + 1, body)
    xref = len(out)
    out += "xref\n0 %d\n0000000000 65535 f \n" % (len(bodies) + 1)
    out += "".join("%010d 00000 n \n" % o for o in offsets)
    out += "trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(bodies) + 1, xref)
    return out


VECTOR_PAGES = [
    "0 0 m 100 0 l 100 100 l f 200 200 50 50 re S 10 w 300 300 m 400 300 l S",
    "2 0 0 2 10 20 cm 0 0 m 10 0 l 10 10 l h B 1 0 0 1 50 50 cm 0 0 m 30 0 30 30 0 30 c f* 5 5 m 20 5 20 20 v s",
    "q 0 0 200 200 re W n 10 10 m 150 10 l 150 150 l b* Q 300 300 m 350 380 400 300 y b",
    "q 0 0 m 100 0 l 50 80 l h W* n 0 0 300 300 re f Q q 0.5 0 0 0.5 0 0 cm 100 100 m 200 100 l S Q",
    "0 0 m 10 10 l 20 20 m 30 30 l S 40 40 m 50 40 l 50 50 l f 60 60 m 60 60 l S",
    "0.7071 0.7071 -0.7071 0.7071 300 300 cm 0 0 100 50 re f 0 0 m 100 0 l S",
]

POSTSCRIPT = """%!PS
newpath 100 100 moveto 200 100 lineto 200 200 lineto closepath gsave 0.5 setgray fill grestore stroke
gsave 100 300 50 0 360 arc clip newpath 0 0 612 792 rectfill grestore
gsave 300 500 translate 30 rotate 0 0 moveto 100 0 lineto 100 50 lineto stroke grestore
2 setlinewidth 50 600 moveto 150 650 250 550 350 600 curveto stroke
showpage
"""


def make_fixtures(folder):
    import os
    os.makedirs(folder, exist_ok=True)
    files = []
    hand = os.path.join(folder, "vector_pages.pdf")
    with open(hand, "w", encoding="latin-1") as f:
        f.write(build_pdf(VECTOR_PAGES))
    files.append(hand)
    shifted = os.path.join(folder, "vector_shifted.pdf")
    with open(shifted, "w", encoding="latin-1") as f:
        f.write(build_pdf(VECTOR_PAGES[:2], media="-20 -30 400.7 500.9", extra="/CropBox [0 0 300.5 400]"))
    files.append(shifted)
    source = os.path.join(folder, "vector.ps")
    with open(source, "w") as f:
        f.write(POSTSCRIPT)
    converted = os.path.join(folder, "vector_ps2pdf.pdf")
    if subprocess.run(["ps2pdf", source, converted], capture_output=True).returncode == 0:
        files.append(converted)
    return files


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__)
        return 2
    peer = args.pop(0)
    files = []
    while args:
        arg = args.pop(0)
        if arg == "--fixtures" and args:
            files += make_fixtures(args.pop(0))
        else:
            files.append(arg)
    failed = 0
    for path in files:
        pages, compared, problems = compare(peer, path)
        if problems:
            failed += 1
            print("%s: %d pages, %d boxes, %d differences" % (path, pages, compared, len(problems)))
            for p in problems[:10]:
                print("  " + p)
        else:
            print("%s: %d pages, %d boxes, same" % (path, pages, compared))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
