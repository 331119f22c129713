#!/usr/bin/python3
"""Checks the table tool over every table of a document against html5lib.

table_tool_peer lists each table's grid as the table map places its cells,
runs Table Properties on every table without a change, and splits every
spanned cell inside its text and merges the halves again; it also puts a
total rule on each table's last row and deletes it, stripes the rows, and
clears the last cell's borders and fills the table. html5lib
(python3-html5lib) reads the source and each result: the cell texts (white
space removed, since a merge joins the halves with a space) and the spans of
every table must stay as they were, the map's grid must be html5lib's row
and column span expansion, and every result must still parse as XML with
lxml (python3-lxml), as the source does.
Usage: table_tool_check.py path/to/table_tool_peer document.htm   (exit 77: a module missing)
"""
import os
import re
import subprocess
import sys
import tempfile

try:
    import html5lib
    from lxml import etree
except ImportError:
    print("python3-html5lib or python3-lxml is not installed")
    sys.exit(77)


def tables(path):
    """Each table (nested ones too, in document order) as rows of (text, colspan, rowspan)."""
    with open(path, "rb") as f:
        tree = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False)
    parents = {child: parent for parent in tree.iter() for child in parent}

    def owner(element):
        node = parents.get(element)
        while node is not None and node.tag != "table":
            node = parents.get(node)
        return node

    out = []
    for table in tree.iter("table"):
        rows = []
        for tr in table.iter("tr"):
            # Rows and cells of this table only, not of one nested in it.
            if owner(tr) is not table:
                continue
            cells = []
            for cell in tr:
                if cell.tag not in ("td", "th"):
                    continue
                text = re.sub(r"\s+", "", "".join(cell.itertext()).replace("\xa0", " "))
                cells.append((text, span(cell.get("colspan")), span(cell.get("rowspan"))))
            rows.append(cells)
        out.append(rows)
    return out


def span(text):
    try:
        value = int(text)
        return value if value >= 1 else 1
    except (TypeError, ValueError):
        return 1


def expand(rows):
    """html5lib's placement of each cell: per row the (column, colspan, rowspan) list."""
    taken = set()
    out = []
    for y, cells in enumerate(rows):
        x = 0
        placed = []
        for _, cs, rs in cells:
            while (x, y) in taken:
                x += 1
            placed.append((x, cs, rs))
            for dy in range(rs):
                for dx in range(cs):
                    taken.add((x + dx, y + dy))
            x += cs
        out.append(placed)
    return out


def read_grid(path):
    """The peer's grid listing: per table the rows of (column, colspan, rowspan)."""
    out = []
    text = open(path, encoding="latin-1").read()
    for table in text.split("T")[1:]:
        rows = []
        for line in table.strip("\n").split("\n"):
            if line.startswith("R"):
                rows.append([tuple(int(v) for v in p.split(":")) for p in line.split(" ")[1:]])
        out.append(rows)
    return out


def main():
    peer, source = sys.argv[1], sys.argv[2]
    failures = 0
    want = tables(source)
    etree.parse(source, etree.XMLParser(huge_tree=True))
    with tempfile.TemporaryDirectory() as work:
        grid_file = os.path.join(work, "grid.txt")
        subprocess.run([peer, "grid", source, grid_file], check=True)
        grids = read_grid(grid_file)
        if len(grids) != len(want):
            print("grid: %d tables mapped, html5lib reads %d" % (len(grids), len(want)))
            failures += 1
        for n, (mapped, rows) in enumerate(zip(grids, want)):
            expected = [[(x, cs, min(rs, len(rows) - y)) for (x, cs, rs) in r] for y, r in enumerate(expand(rows))]
            got = [[(x, cs, rs) for (x, cs, rs) in r] for r in mapped]
            if got != expected:
                print("grid of table %d differs:\n  map      %s\n  html5lib %s" % (n, got[:4], expected[:4]))
                failures += 1
        for mode in ("properties", "split-merge", "split-tables", "rules", "striping", "fills"):
            result = os.path.join(work, mode + ".htm")
            run = subprocess.run([peer, mode, source, result], capture_output=True, text=True)
            if run.returncode != 0:
                print("%s: %s" % (mode, run.stderr.strip()))
                failures += 1
            try:
                etree.parse(result, etree.XMLParser(huge_tree=True))
            except etree.XMLSyntaxError as error:
                print("%s: the result does not parse: %s" % (mode, error))
                failures += 1
            got = tables(result)
            if len(got) != len(want):
                print("%s: %d tables, the source has %d" % (mode, len(got), len(want)))
                failures += 1
            for n, (a, b) in enumerate(zip(want, got)):
                if a != b:
                    print("%s: table %d differs" % (mode, n))
                    for ra, rb in zip(a, b):
                        if ra != rb:
                            print("  source %s\n  result %s" % (ra, rb))
                            break
                    failures += 1
    print("%d tables, %d failures" % (len(want), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
