#!/usr/bin/python3
"""Every PDF of a folder converts and its HTML parses with html5lib without an error.

Usage: check_manuals_parse.py PDF_TO_HTML FOLDER

Converts each PDF of the folder (texlive's LaTeX base manuals in the ctest)
and parses the bytes of the HTML as a browser would, guessing nothing the
head does not declare. Prints the files with errors and their first ones;
exits 1 when any file fails to convert or parse cleanly, 77 without
python3-html5lib or without PDFs in the folder.
"""
import concurrent.futures
import glob
import os
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tool, folder = sys.argv[1:]
    pdfs = sorted(glob.glob(os.path.join(folder, "*.pdf")))
    try:
        import html5lib
    except ImportError:
        print("skipped: python3-html5lib missing")
        return 77
    if not pdfs:
        print("skipped: no PDFs in", folder)
        return 77
    with tempfile.TemporaryDirectory() as work:
        def one(pdf):
            out = os.path.join(work, os.path.basename(pdf)[:-4] + ".htm")
            done = subprocess.run([tool, pdf, out], capture_output=True, timeout=600)
            if done.returncode != 0 or not os.path.exists(out):
                return pdf, [f"conversion failed ({done.returncode})"]
            parser = html5lib.HTMLParser(strict=False)
            with open(out, "rb") as f:
                parser.parse(f.read())
            return pdf, [f"{position} {code} {details}" for position, code, details in parser.errors]

        failed = 0
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            for pdf, errors in pool.map(one, pdfs):
                if errors:
                    failed += 1
                    print(f"{os.path.basename(pdf)}: {len(errors)} errors, first: {'; '.join(errors[:3])}")
    print(f"{len(pdfs) - failed} of {len(pdfs)} files convert and parse without an error")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
