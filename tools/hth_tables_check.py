#!/usr/bin/env python3
"""The HTML clean-up's tables against lxml's reading of the source's tables.

The pages of hth_peer_check.py (the Clorox 10-K, the two Workiva 8-K exhibits
and the same sample of Debian's HTML manuals) are cleaned by hth_peer
("clean"; the filings as UTF-8). Every table of the source and of the output
is read by lxml.html, in document order, as rows of cell texts (white space
folded, the text of tables inside a cell left to those tables). The two lists
must be equal table by table, row by row and cell by cell: over these pages
the clean-up merges and drops no cell (the 10-K: 76 tables, 758 rows, 8,090
cells).
Usage: hth_tables_check.py path/to/hth_peer [pages per manual] (exit 77: lxml or the data missing)
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hth_peer_check as peers  # noqa: E402

XML_DECLARATION = re.compile(r"^\s*<\?xml[^>]*\?>")
SPACE = re.compile(r"\s+")


def fold(text):
    return SPACE.sub(" ", text.translate(peers.SUBSTITUTED)).strip()


def parse(data, lxml_html, encoding):
    text = data.decode(encoding, "replace") if encoding else None
    if text is None:
        from bs4.dammit import UnicodeDammit
        text = UnicodeDammit(data, is_html=True).unicode_markup or ""
    text = XML_DECLARATION.sub("", text)
    return lxml_html.document_fromstring(text or "<html></html>")


BLOCKS = {"p", "div", "br", "li", "ul", "ol", "dl", "dt", "dd", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
          "blockquote", "hr", "center", "address"}


def cell_text(cell):
    # The cell's text as a browser lays it out (inline elements joined,
    # blocks apart), without that of the tables it holds, scripts, styles
    # and hidden content, which the clean-up removes or leaves to the
    # inner table.
    parts = []

    def walk(element):
        tag = element.tag if isinstance(element.tag, str) else ""
        skipped = element is not cell and (tag in ("table", "script", "style", "noscript") or
                                            (tag and peers.hidden(element)))
        if not skipped and tag:
            block = tag in BLOCKS
            if block:
                parts.append(" ")
            if element.text:
                parts.append(element.text)
            for child in element:
                walk(child)
            if block:
                parts.append(" ")
        if element is not cell and element.tail:
            parts.append(element.tail)

    walk(cell)
    return fold("".join(parts))


def read_tables(root):
    body = root.find(".//body")
    node = body if body is not None else root
    tables = []
    for table in node.iter("table"):
        rows = []
        for row in table.xpath("./tr | ./thead/tr | ./tbody/tr | ./tfoot/tr"):
            rows.append([cell_text(c) for c in row.xpath("./td | ./th")])
        tables.append(rows)
    return tables


def compare(page, before, after):
    """The first difference of each differing table, or []."""
    found = []
    if len(before) != len(after):
        found.append("%d tables in the source, %d in the output" % (len(before), len(after)))
    for t, (a, b) in enumerate(zip(before, after)):
        if len(a) != len(b):
            found.append("table %d: %d rows in the source, %d in the output" % (t + 1, len(a), len(b)))
            continue
        for r, (x, y) in enumerate(zip(a, b)):
            if x != y:
                found.append("table %d row %d:\n  source: %r\n  output: %r" % (t + 1, r + 1, x, y))
                break
    return found


def run(argv):
    peer = argv[1]
    count = int(argv[2]) if len(argv) > 2 else 25
    try:
        import bs4  # noqa: F401
        import lxml.html as lxml_html
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
                os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + argv[1:])
        print("python3-lxml or python3-bs4 is missing: skipped")
        return 77
    pages = [f for f in peers.FILINGS if os.path.isfile(f)]
    if len(pages) != len(peers.FILINGS):
        print("the filings are missing: skipped")
        return 77
    for manual in peers.MANUALS:
        if os.path.isdir(manual):
            pages += peers.sample(manual, count)
        else:
            print("%s is missing: not checked" % manual)
    failures = tables = cells = 0
    with tempfile.TemporaryDirectory() as work:
        for i, page in enumerate(pages):
            filing = page in peers.FILINGS
            out = os.path.join(work, "%04d-%s" % (i, os.path.basename(page)))
            code, log = peers.convert(peer, "clean-utf8" if filing else "clean", page, out)
            if code != 0:
                failures += 1
                print("%s: ended with %d: %s" % (page, code, log[-300:]))
                continue
            with open(page, "rb") as f:
                source = f.read()
            with open(out, "rb") as f:
                output = f.read()
            encoding = "utf-8" if filing else None
            before = read_tables(parse(source, lxml_html, encoding))
            after = read_tables(parse(output, lxml_html, encoding))
            tables += len(before)
            cells += sum(len(row) for table in before for row in table)
            if filing:
                print("%s: %d tables" % (os.path.basename(page), len(before)))
            for difference in compare(page, before, after):
                failures += 1
                print("%s: %s" % (page, difference))
    print("%d pages, %d tables, %d cells compared; %d failures" % (len(pages), tables, cells, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
