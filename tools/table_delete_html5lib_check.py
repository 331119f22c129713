#!/usr/bin/env python3
"""Checks table deletes and clears against html5lib's reading of the result.

For small documents of its own (a plain grid, a grid with a spanning cell,
widths in percent, a nested table) and carets in cells, the driver deletes
a cell, a row, a column or the table, or clears the table; html5lib then
reads the result, which must parse without an error the original did not
give and hold the expected grid of cell texts (None: no table left).

Usage: tools/table_delete_html5lib_check.py PATH/TO/table_delete_peer
Exit code 0 when all agree, 1 on a difference, 77 when html5lib is missing.
"""
import os
import subprocess
import sys
import tempfile

try:
    import html5lib
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

HEAD = "<!DOCTYPE html>\n<html>\n<head><title>Tables</title></head>\n<body>\n<p>before</p>\n"
TAIL = "<p>after</p>\n</body>\n</html>\n"
# Line 6 is the table's first row; cells are 11 bytes wide, texts at 8, 19, 30.
GRID = HEAD + ("<table>\n<tr><td>a1</td><td>b1</td><td>c1</td></tr>\n"
               "<tr><td>a2</td><td>b2</td><td>c2</td></tr>\n"
               "<tr><td>a3</td><td>b3</td><td>c3</td></tr>\n</table>\n") + TAIL
SPAN = HEAD + ("<table>\n<tr><td>a1</td><td>b1</td><td>c1</td></tr>\n"
               "<tr><td colspan=\"2\">ab2</td><td>c2</td></tr>\n</table>\n") + TAIL
WIDTHS = HEAD + ("<table style=\"width: 100%\">\n<tr><td width=\"30%\">a1</td><td width=\"70%\">b1</td></tr>\n"
                 "<tr><td>a2</td><td>b2</td></tr>\n</table>\n") + TAIL
NESTED = HEAD + ("<table>\n<tr><td>a1</td><td>b1 <table><tr><td>in</td></tr></table></td></tr>\n"
                 "<tr><td>a2</td><td>b2</td></tr>\n</table>\n") + TAIL

NB = "\xa0"
CASES = [
    # name, document, line, column, command, expected grid
    ("grid: a cell", GRID, 7, 20, "cell", [["a1", "b1", "c1"], ["a2", "c2"], ["a3", "b3", "c3"]]),
    ("grid: a row", GRID, 7, 20, "row", [["a1", "b1", "c1"], ["a3", "b3", "c3"]]),
    ("grid: a column", GRID, 7, 20, "column", [["a1", "c1"], ["a2", "c2"], ["a3", "c3"]]),
    ("grid: the first column", GRID, 6, 9, "column", [["b1", "c1"], ["b2", "c2"], ["b3", "c3"]]),
    ("grid: the table", GRID, 6, 20, "table", None),
    ("grid: cleared", GRID, 6, 20, "clear", [[NB] * 3] * 3),
    ("span: the third column", SPAN, 6, 31, "column", [["a1", "b1"], ["ab2"]]),
    ("span: the first row", SPAN, 6, 9, "row", [["ab2", "c2"]]),
    ("widths: a cell with a width", WIDTHS, 6, 21, "cell", [["b1"], ["a2", "b2"]]),
    ("nested: cleared", NESTED, 7, 9, "clear", [[NB, NB], [NB, NB]]),
]


def grid_of(text):
    """The rows of cell texts of the document's first outer table, the
    parse errors html5lib met."""
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    tree = parser.parse(text)
    errors = [e[1] for e in parser.errors]
    body = tree.find("body")
    table = body.find("table") if body is not None else None
    if table is None:
        return None, errors
    rows = []
    for row in table.iter("tr"):
        # Rows of nested tables are not the outer table's.
        if row not in list(table.iterfind("./tr")) + list(table.iterfind("./tbody/tr")):
            continue
        cells = []
        for cell in row:
            if cell.tag not in ("td", "th"):
                continue
            cells.append("".join(cell.itertext()).strip(" \n") or "".join(cell.itertext()))
        rows.append(cells)
    return rows, errors


def main():
    peer = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name, document, line, column, command, expected in CASES:
            source = os.path.join(work, "in.htm")
            target = os.path.join(work, "out.htm")
            with open(source, "w", encoding="utf-8") as out:
                out.write(document)
            run = subprocess.run([peer, source, target, str(line), str(column), command],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print(f"FAIL {name}: the driver answered {run.returncode}: {run.stderr.strip()}")
                failures += 1
                continue
            with open(target, encoding="utf-8") as given:
                result = given.read()
            _, before = grid_of(document)
            grid, errors = grid_of(result)
            new_errors = [e for e in errors if e not in before]
            if grid != expected or new_errors:
                print(f"FAIL {name}: grid {grid!r}, expected {expected!r}, new parse errors {new_errors}")
                print(result)
                failures += 1
            else:
                print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
