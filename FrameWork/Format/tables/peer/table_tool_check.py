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
lxml (python3-lxml), as the source does. Every table scrubbed with the
first options, or cell by cell as a selection, keeps its cell texts and
spans, and the scrubbed document has
no EDGAR finding (the SGML core's checks, listed by the peer) and no kind of
tidy message the source lacks. Each table turned into the tabbed text reads
with the csv module (tab-delimited, no quoting) as html5lib's cell texts, one
line a row (a line break inside a cell is a space), the last row's empty
cells kept; the text stays HTML, so its character references are read first.
Usage: table_tool_check.py path/to/table_tool_peer document.htm   (exit 77: a module missing)
"""
import csv
import html
import io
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


BLOCKS = ("div", "p", "h1", "h2", "h3", "h4", "h5", "h6", "li", "blockquote", "pre")


def text_with_breaks(element):
    """The element's text with a space for each BR and between blocks that
    follow text, as the tabbed export keeps a row on one line."""
    out = [element.text or ""]
    for child in element:
        if isinstance(child.tag, str):
            if child.tag == "br":
                out.append(" ")
            else:
                if child.tag in BLOCKS and "".join(out).strip():
                    out.append(" ")
                out.append(text_with_breaks(child))
        out.append(child.tail or "")
    return "".join(out)


def tabbed_tables(path):
    """Each table's text as the tabbed export writes it: a line per row,
    the cells after tabs (a row whose first cell is not in the first
    column starts with a tab)."""
    with open(path, "rb") as f:
        tree = html5lib.parse(f.read(), treebuilder="etree", namespaceHTMLElements=False)
    out = []
    for table in tree.iter("table"):
        rows = [[c for c in tr if c.tag in ("td", "th")] for tr in table.iter("tr")]
        spans = [[(text_with_breaks(c), span(c.get("colspan")), span(c.get("rowspan"))) for c in r] for r in rows]
        lines = []
        for cells, placed in zip(rows, expand(spans)):
            if not cells:
                continue
            # A line break in a cell's text is a space in its field.
            fields = [re.sub(r"[\r\n]+", " ", text_with_breaks(c)) for c in cells]
            lines.append(("\t" if placed[0][0] > 0 else "") + "\t".join(fields))
        out.append("\n".join(lines))
    return out


def canonical_fields(text, references=False):
    """The text read by the csv module, each field without white space (and
    with its character references read, for the tool's text)."""
    rows = csv.reader(io.StringIO(text), delimiter="\t", quoting=csv.QUOTE_NONE)
    out = [[re.sub(r"\s+", "", (html.unescape(f) if references else f).replace("\xa0", " ")) for f in row]
           for row in rows if row]
    return [row for row in out if row]


def tidy_kinds(path):
    """The kinds of tidy's messages: without positions and quoted values."""
    run = subprocess.run(["tidy", "-q", "-e", "--show-errors", "100000", path], capture_output=True, text=True,
                         errors="replace")
    kinds = set()
    for line in run.stderr.splitlines():
        line = re.sub(r"^line \d+ column \d+ - ", "", line)
        kinds.add(re.sub(r'"[^"]*"', '""', line))
    return kinds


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
        for mode in ("properties", "split-merge", "split-tables", "rules", "striping", "fills", "scrub",
                     "scrub-cells"):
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
        # The scrubbed document: no EDGAR finding and no new kind of tidy message.
        scrubbed = os.path.join(work, "scrub.htm")
        findings = os.path.join(work, "edgar.txt")
        subprocess.run([peer, "edgar", source, findings], check=True)
        before = set(open(findings, encoding="latin-1").read().splitlines())
        subprocess.run([peer, "edgar", scrubbed, findings], check=True)
        new = set(open(findings, encoding="latin-1").read().splitlines()) - before
        if new:
            print("scrub: new EDGAR findings: %s" % sorted(new)[:5])
            failures += 1
        if os.path.exists("/usr/bin/tidy"):
            new = tidy_kinds(scrubbed) - tidy_kinds(source)
            if new:
                print("scrub: new kinds of tidy messages: %s" % sorted(new)[:5])
                failures += 1
        # Table to text, tabbed.
        texts = os.path.join(work, "to-text.txt")
        run = subprocess.run([peer, "to-text", source, texts], capture_output=True, text=True)
        if run.returncode != 0:
            print("to-text: %s" % run.stderr.strip())
            failures += 1
        got = open(texts, encoding="utf-8", errors="replace").read().split("\f")[1:]
        expected = tabbed_tables(source)
        if len(got) != len(expected):
            print("to-text: %d texts, the source has %d tables" % (len(got), len(expected)))
            failures += 1
        for n, (a, b) in enumerate(zip(expected, got)):
            # The text stays in the HTML document, its characters as
            # references ("&lt;"); html5lib's texts are read.
            want_rows, got_rows = canonical_fields(a), canonical_fields(b, references=True)
            if want_rows != got_rows:
                print("to-text: table %d differs" % n)
                for ra, rb in zip(want_rows + [[]] * 99, got_rows + [[]] * 99):
                    if ra != rb:
                        print("  html5lib %s\n  text     %s" % (ra, rb))
                        break
                failures += 1
    print("%d tables, %d failures" % (len(want), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
