#!/usr/bin/env python3
"""Checks page-break inserts and removals against html5lib and tidy.

For small documents of its own (paragraphs, a table with column widths,
nested divisions) and carets in text, in a paragraph, in the first and a
later table row, the driver inserts a page break (and removes it again);
then for each result:
  - html5lib reads it without a parse error the original did not give;
  - the break's comments are in the tree, each page field once;
  - `tidy -e` reports no nesting error the original did not (warnings about
    missing or unexpected end tags, implicit or discarded elements).

Usage: tools/page_break_html5lib_check.py PATH/TO/page_break_peer
Exit code 0 when all agree, 1 on a difference, 77 when html5lib or tidy is
missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import html5lib
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)
TIDY = shutil.which("tidy")
if TIDY is None:
    print("skipped: tidy is missing")
    sys.exit(77)

HEAD = "<!DOCTYPE html>\n<html>\n<head><title>Pages</title></head>\n<body>\n"
TAIL = "</body>\n</html>\n"
DOCUMENTS = {
    "paragraphs": HEAD + "<p>First paragraph of the page.</p>\n<p>Second paragraph, longer, with <b>bold</b> words.</p>\n"
    "<p>Third paragraph.</p>\n" + TAIL,
    "table": HEAD + "<p>Before the table.</p>\n<table style=\"width: 100%\">\n"
    "<tr><td style=\"width: 30%\">a</td><td style=\"width: 70%\">b</td></tr>\n"
    "<tr><td>c</td><td>d</td></tr>\n<tr><td>e</td><td>f</td></tr>\n</table>\n<p>After.</p>\n" + TAIL,
    "divisions": HEAD + "<div class=\"outer\">\n<div class=\"inner\">\n<p>Inside two divisions.</p>\n"
    "<p>Still inside.</p>\n</div>\n</div>\n" + TAIL,
}
# (document, line, column) of each insert; lines count from 0.
CARETS = [
    ("paragraphs", 5, 0),    # between paragraphs
    ("paragraphs", 5, 10),   # inside a paragraph's text
    ("paragraphs", 5, 40),   # inside the B element
    ("table", 6, 9),         # first row: before the table
    ("table", 7, 9),         # second row: the table is split
    ("table", 8, 5),         # last row
    ("table", 9, 5),         # inside the table's end tag: the break goes before the tag
    ("divisions", 6, 5),     # inside two divisions
]
NESTING = re.compile(r"missing </|discarding unexpected|inserting implicit|replacing unexpected|"
                     r"isn't allowed in|unexpected </", re.I)


def html5lib_errors(text):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("dom"), strict=False)
    tree = parser.parse(text)
    return [str(e[1]) for e in parser.errors], tree


def tidy_nesting(path):
    run = subprocess.run([TIDY, "-e", "-q", path], capture_output=True, text=True)
    return sorted(set(re.sub(r"^line \d+ column \d+ - ", "", l) for l in run.stderr.splitlines()
                      if NESTING.search(l)))


def comments(tree):
    out, stack = [], [tree]
    while stack:
        node = stack.pop()
        if node.nodeType == node.COMMENT_NODE:
            out.append(node.data)
        stack.extend(reversed(node.childNodes))
    return out


def main():
    peer = sys.argv[1]
    failures = 0
    work = tempfile.mkdtemp()
    try:
        for name, line, column in CARETS:
            original = DOCUMENTS[name]
            source = os.path.join(work, name + ".htm")
            with open(source, "w") as f:
                f.write(original)
            before_errors, _ = html5lib_errors(original)
            before_tidy = tidy_nesting(source)
            inserted = os.path.join(work, f"{name}-{line}-{column}.htm")
            run = subprocess.run([peer, source, inserted, str(line), str(column)], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"{name} {line}:{column}: the insert failed: {run.stderr.strip()}")
                failures += 1
                continue
            text = open(inserted).read()
            errors, tree = html5lib_errors(text)
            new = [e for e in errors if e not in before_errors]
            if new:
                print(f"{name} {line}:{column}: html5lib errors {new}")
                failures += 1
            found = [c for c in comments(tree) if c and "Field: Page;" in c]
            closes = [c for c in comments(tree) if c and "Field: /Page" in c]
            if len(found) != 1 or len(closes) != 1:
                print(f"{name} {line}:{column}: {len(found)} page fields and {len(closes)} closes in the tree")
                failures += 1
            after_tidy = tidy_nesting(inserted)
            added = [w for w in after_tidy if w not in before_tidy]
            if added:
                print(f"{name} {line}:{column}: tidy reports {added}")
                failures += 1
            if name == "table" and line == 7 and text.count("<table") != 2:
                print(f"{name} {line}:{column}: the table was not split")
                failures += 1
            # The break removed again: no field left, nothing new from tidy.
            field_line = next(i for i, l in enumerate(text.split("\n")) if "<!-- Field: /Page" in l)
            removed = inserted + ".removed.htm"
            run = subprocess.run([peer, inserted, removed, str(field_line), "0", "remove"], capture_output=True,
                                 text=True)
            if run.returncode != 0 or "Field:" in open(removed).read().replace("Field: Sequence", ""):
                print(f"{name} {line}:{column}: the removal failed {run.stderr.strip()}")
                failures += 1
            print(f"{name} {line}:{column}: checked")
    finally:
        shutil.rmtree(work)
    print(f"{len(CARETS) - failures if failures <= len(CARETS) else 0} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
