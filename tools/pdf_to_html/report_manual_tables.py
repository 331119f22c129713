#!/usr/bin/python3
"""The tables of PDF files as our converter writes them, beside pdftohtml -xml.

Usage: report_manual_tables.py PDF_TO_HTML [FOLDER]

For every PDF file of FOLDER (default: texlive's LaTeX base manuals) our
converter writes the HTML, whose TABLE elements are counted page by page
(pages part at the simple page breaks). pdftohtml finds no tables, so its
-xml text boxes stand in for them: a line of two or more boxes is a tabular
line, and two or more tabular lines one under the other whose boxes start
at two or more of the same places (within 3 pixels) make one table. Per
file: our tables, pdftohtml's, and the pages where both or only one of the
two found a table; then the totals and the share of pages with a table
(by either) on which both found one. A report, not a check: exits 0, or 77
without pdftohtml or the folder.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

FOLDER = "/usr/share/doc/texlive-doc/latex/base"


def our_tables(tool, pdf, work):
    out = os.path.join(work, "ours.htm")
    subprocess.run([tool, pdf, out], capture_output=True, timeout=600, check=False)
    if not os.path.exists(out):
        return []
    html = open(out, encoding="utf-8", errors="replace").read()
    pages = re.split(r"break-before:\s*page", html)
    return [len(re.findall(r"<table\b", page, re.I)) for page in pages]


def peer_tables(pdf, work):
    base = os.path.join(work, "peer")
    subprocess.run(["pdftohtml", "-xml", "-i", "-q", "-nodrm", pdf, base], capture_output=True, timeout=600,
                   check=False)
    try:
        root = ET.parse(base + ".xml").getroot()
    except (ET.ParseError, OSError):
        return []
    counts = []
    for page in root.iter("page"):
        lines = {}
        for text in page.iter("text"):
            top, left = int(text.get("top", 0)), int(text.get("left", 0))
            key = next((k for k in lines if abs(k - top) <= 2), top)
            lines.setdefault(key, []).append(left)
        tables, run, starts, last_top = 0, 0, None, None
        for top in sorted(lines):
            lefts = sorted(lines[top])
            tabular = len(lefts) >= 2
            shared = starts is not None and sum(any(abs(a - b) <= 3 for b in starts) for a in lefts) >= 2
            near = last_top is not None and top - last_top <= 40
            if tabular and run and shared and near:
                run += 1
                if run == 2:
                    tables += 1
            else:
                run = 1 if tabular else 0
            starts = lefts if tabular else None
            last_top = top
        counts.append(tables)
    return counts


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    tool = sys.argv[1]
    folder = sys.argv[2] if len(sys.argv) > 2 else FOLDER
    if not shutil.which("pdftohtml") or not os.path.isdir(folder):
        print("skipped: pdftohtml or the folder missing")
        return 77
    totals = {"ours": 0, "peer": 0, "both": 0, "ours only": 0, "peer only": 0}
    work = tempfile.mkdtemp()
    try:
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".pdf"):
                continue
            pdf = os.path.join(folder, name)
            ours, peer = our_tables(tool, pdf, work), peer_tables(pdf, work)
            pages = max(len(ours), len(peer))
            ours += [0] * (pages - len(ours))
            peer += [0] * (pages - len(peer))
            both = sum(1 for a, b in zip(ours, peer) if a and b)
            only_ours = sum(1 for a, b in zip(ours, peer) if a and not b)
            only_peer = sum(1 for a, b in zip(ours, peer) if b and not a)
            print(f"{name}: ours {sum(ours)}, pdftohtml {sum(peer)}; pages with a table: both {both}, "
                  f"ours only {only_ours}, pdftohtml only {only_peer}")
            totals["ours"] += sum(ours)
            totals["peer"] += sum(peer)
            totals["both"] += both
            totals["ours only"] += only_ours
            totals["peer only"] += only_peer
    finally:
        shutil.rmtree(work, ignore_errors=True)
    either = totals["both"] + totals["ours only"] + totals["peer only"]
    share = totals["both"] / either if either else 1.0
    print(f"tables: ours {totals['ours']}, pdftohtml {totals['peer']}; pages with a table: both {totals['both']}, "
          f"ours only {totals['ours only']}, pdftohtml only {totals['peer only']} ({share:.2f} agree)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
