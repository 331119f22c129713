#!/usr/bin/env python3
"""Checks a table copied to the clipboard against xclip, html5lib, lxml and
Python's csv module.

The driver copies the first table of the page (a whole table selected
linearly) and serves the display's clipboard. Read with xclip:
- text/html must parse with html5lib into a fragment whose table has the
  page's cells (lxml text_content() of each cell, white space runs read as
  one space), with the OpenElements and CloseElements fields around it;
- text/csv (UTF-8, as the table exchange writes it) must parse with
  csv.reader into the same cells;
- text/plain (the UTF-16 text as UTF-8) must hold one line per row and the
  row's cell texts, each ended by a tab, white space runs read as one space.

Usage: tools/clip_copy_peer_check.py PATH/TO/html_copy_peer PAGE
Run under a display (xvfb-run). Exit code 0 when all agree, 1 on a
difference, 77 when a peer or the display is missing.
"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import html5lib
    import lxml.html
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)


def squeeze(text):
    return re.sub(r"\s+", " ", text.replace("\xa0", " ")).strip()


def cells_of(table):
    rows = []
    for row in table.iter("tr"):
        rows.append([squeeze(cell.text_content()) for cell in row if cell.tag in ("td", "th")])
    return rows


def xclip(target):
    for _ in range(5):
        run = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target], capture_output=True,
                             timeout=30)
        if run.returncode == 0 and run.stdout:
            return run.stdout
        time.sleep(0.2)
    return b""


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    driver, page = sys.argv[1], sys.argv[2]
    if not os.environ.get("DISPLAY") or shutil.which("xclip") is None:
        print("skipped: needs a display and xclip")
        return 77
    with open(page, "rb") as source:
        expected = cells_of(lxml.html.fromstring(source.read()).xpath("//table")[0])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        ready, stop = os.path.join(folder, "ready"), os.path.join(folder, "stop")
        peer = subprocess.Popen([driver, page, ready, stop])
        try:
            for _ in range(300):
                if os.path.exists(ready) or peer.poll() is not None:
                    break
                time.sleep(0.05)
            if not os.path.exists(ready):
                print(f"the driver did not copy (exit {peer.poll()})")
                return 1
            html = xclip("text/html").decode("utf-8", "replace")
            comma = xclip("text/csv").decode("utf-8", "replace")
            plain = xclip("text/plain").decode("utf-8", "replace")
        finally:
            with open(stop, "w"):
                pass
            peer.wait(timeout=30)

    # The fragment as a browser reads it.
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    tree = parser.parse(html)
    tables = tree.findall(".//table")
    if len(tables) != 1:
        failures.append(f"text/html holds {len(tables)} tables")
    else:
        rows = []
        for row in tables[0].iter("tr"):
            rows.append([squeeze("".join(cell.itertext())) for cell in row if cell.tag in ("td", "th")])
        if rows != expected:
            failures.append(f"text/html cells {rows!r}, expected {expected!r}")
    for field in ("<!-- Field: OpenElements -->", "<!-- Field: /CloseElements -->", "<!--StartFragment-->"):
        if field not in html:
            failures.append(f"text/html lacks {field}")

    # The CSV as a spreadsheet reads it.
    read = [[squeeze(field) for field in row] for row in csv.reader(io.StringIO(comma)) if row]
    if read != expected:
        failures.append(f"text/csv rows {read!r}, expected {expected!r}")

    # The reader's text: a line per row, each cell's text ended by a tab.
    lines = [line for line in plain.split("\r\n") if line.strip()]
    text_rows = [[squeeze(cell) for cell in line.split("\t")[:-1]] for line in lines]
    if text_rows != expected:
        failures.append(f"text/plain rows {text_rows!r}, expected {expected!r}")

    for failure in failures:
        print(failure)
    print("ok" if not failures else f"{len(failures)} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
