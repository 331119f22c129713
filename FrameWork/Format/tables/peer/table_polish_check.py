#!/usr/bin/python3
"""Checks Polish Table over every table of a document against pandas.

table_polish_peer polishes each table of the document in turn (the table at
the caret, with "NoQuery" and the options of a fresh process) and writes the
polished document. pandas' read_html reader (python3-pandas, the html5lib
flavour) reads the tables of the source and of the result: the texts of the
cells, each once (read_html's copies of spanned cells left out), with
typing left out so that a number reads as written. Polish splits a
financial cell into its currency sign, number and closing parenthesis, adds
gutter cells and spans heading cells anew, so a row is compared as the run
of its cell texts, white space removed. Every table must read with
the same rows and the same texts (numbers, signs and currency included),
and the result must parse with html5lib (python3-html5lib) with no kind of
parse error the source does not have.
Usage: table_polish_check.py path/to/table_polish_peer document.htm   (exit 77: a module missing)
"""
import os
import re
import subprocess
import sys
import tempfile
import warnings

# The 10-K is XHTML; read_html reads it as HTML, as a browser does.
warnings.simplefilter("ignore")

try:
    import bs4  # noqa: F401  (read_html's html5lib flavour)
    import html5lib
    from pandas.io import html as pandas_html
except ImportError:
    print("python3-pandas or python3-html5lib is not installed")
    sys.exit(77)

SPACE = re.compile(r"[\s\u00a0\u2002\u2003\u2009\u200b]+")


class CellReader(pandas_html._BeautifulSoupHtml5LibFrameParser):
    """read_html's html5lib reader with each cell read once: its span copies
    left out, since Polish spans headings and splits cells anew."""

    def _expand_colspan_rowspan(self, rows, section):
        return [[pandas_html._remove_whitespace(self._text_getter(td)) for td in self._parse_td(tr)] for tr in rows]


def read_tables(path):
    """The rows of every table as read_html reads them, before typing, each
    row the run of its non-empty cell texts without white space."""
    pandas_html._importers()  # read_html finds its parsers this way first
    pandas_html._parser_dispatch("bs4")  # fails when bs4 or html5lib is missing
    parser = CellReader(path, re.compile(".+"), None, None, True, None)
    out = []
    for head, body, foot in parser.parse_tables():
        rows = []
        for row in head + body + foot:
            text = "".join(SPACE.sub("", str(cell)) for cell in row)
            if text:
                rows.append(text)
        out.append(rows)
    return out


def parse_errors(path):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"))
    with open(path, "rb") as f:
        parser.parse(f.read())
    return {code for _, code, _ in parser.errors}


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    peer, source = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        result = os.path.join(folder, "polished.htm")
        run = subprocess.run([peer, source, result], capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            print("table_polish_peer failed:", run.returncode, run.stderr)
            return 1
        codes = run.stdout.split()
        polished = sum(1 for c in codes if c == "00000000")
        print(f"{len(codes)} tables, {polished} polished")
        for i, c in enumerate(codes):
            if c != "00000000":
                print(f"  table {i}: {c}")
        failures = 0
        if polished == 0:
            print("no table was polished")
            failures += 1
        before, after = read_tables(source), read_tables(result)
        if len(before) != len(after):
            print(f"read_html reads {len(before)} tables in the source and {len(after)} in the result")
            failures += 1
        for i, (a, b) in enumerate(zip(before, after)):
            if a != b:
                failures += 1
                if failures <= 10:
                    print(f"table {i}: the cell texts differ")
                    for j in range(max(len(a), len(b))):
                        x = a[j] if j < len(a) else "(none)"
                        y = b[j] if j < len(b) else "(none)"
                        if x != y:
                            print(f"  row {j}: {x!r}\n      is {y!r}")
                            break
        new_errors = parse_errors(result) - parse_errors(source)
        if new_errors:
            print("html5lib parse errors the source does not have:", sorted(new_errors))
            failures += 1
        print("ok" if failures == 0 else f"{failures} failures")
        return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
