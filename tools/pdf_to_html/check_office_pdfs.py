#!/usr/bin/python3
"""PDFs made by LibreOffice: an HTML manual and a Calc sheet, through our converter.

Usage: check_office_pdfs.py PDF_TO_HTML [--rows]

Prints a Debian HTML manual and a small CSV sheet with
`soffice --headless --convert-to pdf` (on a profile of its own in a
temporary folder), then holds the pages' words against pdftotext with
compare_words.py (0.98 on single-column pages). The sheet's rows are
printed beside the TR elements of our HTML: a row is whole when every cell
text, as Calc shows it (its own CSV export), is the text of one TD of one
TR. With --rows a row that is not whole fails the check. Exits 77 without
soffice, pdftotext, python3-bs4 or the manual.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile

MANUAL = "/usr/share/doc/base-passwd/users-and-groups.html"
SHEET = [["Region", "Quarter", "Units", "Revenue"], ["North", "Q1", "120", "1,234.50"],
         ["South", "Q1", "98", "987.25"], ["East", "Q2", "143", "1,502.00"], ["West", "Q2", "77", "801.75"],
         ["Central", "Q3", "210", "2,310.10"]]


def soffice(work, target, files):
    profile = "file://" + os.path.join(work, "profile")
    subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", target, *files,
                    "--outdir", os.path.join(work, target.split(":")[0])], capture_output=True, timeout=300,
                   check=False)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    tool, strict = sys.argv[1], "--rows" in sys.argv[2:]
    try:
        from bs4 import BeautifulSoup  # noqa: F401
    except ImportError:
        print("skipped: python3-bs4 missing")
        return 77
    if not shutil.which("soffice") or not shutil.which("pdftotext") or not os.path.exists(MANUAL):
        print("skipped: soffice, pdftotext or the manual missing")
        return 77
    from bs4 import BeautifulSoup
    work = tempfile.mkdtemp()
    try:
        sheet = os.path.join(work, "sheet.csv")
        with open(sheet, "w", newline="") as f:
            csv.writer(f).writerows(SHEET)
        manual = os.path.join(work, os.path.basename(MANUAL))
        shutil.copy(MANUAL, manual)
        soffice(work, "pdf", [manual, sheet])
        pdfs = [os.path.join(work, "pdf", n) for n in ("users-and-groups.pdf", "sheet.pdf")]
        if not all(os.path.exists(p) for p in pdfs):
            print("soffice made no PDF")
            return 1
        words = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "compare_words.py"), tool,
                                *pdfs], capture_output=True, text=True, timeout=600)
        print(words.stdout, end="")
        failed = words.returncode != 0
        # The cells as Calc shows them.
        soffice(work, "csv", [sheet])
        shown = os.path.join(work, "csv", "sheet.csv")
        rows = list(csv.reader(open(shown, encoding="utf-8"))) if os.path.exists(shown) else SHEET
        out = os.path.join(work, "sheet.htm")
        subprocess.run([tool, pdfs[1], out], capture_output=True, timeout=300, check=False)
        tree = BeautifulSoup(open(out, encoding="utf-8", errors="replace").read(), "html5lib")
        ours = [[td.get_text(" ", strip=True) for td in tr.find_all(["td", "th"])] for tr in tree.find_all("tr")]
        whole = 0
        for row in rows:
            hit = any(all(cell in tr for cell in row) for tr in ours)
            whole += hit
            print("row", row, "whole" if hit else "NOT in one TR")
        print(f"sheet rows whole: {whole} of {len(rows)}")
        if strict and whole != len(rows):
            failed = True
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
