#!/usr/bin/env python3
"""Every paragraph of a document wrapped in a division by division_peer and
the division removed again, checked against html5lib: in the wrapped
document the division holds the one paragraph and the document's text is
unchanged but for white space; with the division removed the document is the source again byte
for byte but for the line ends the wrap added around the tags (two after
the start tag, two before the end tag, two more before a start tag that
did not begin its line).

Usage: division_check.py PEER DOCUMENT. Exit 77 when html5lib is missing,
1 on a fault, 0 otherwise.
"""
import os
import re
import subprocess
import sys
import tempfile

try:
    import html5lib
except ImportError as missing:
    print("skipped: %s" % missing)
    sys.exit(77)


def text_of(tree):
    # The wrap adds line ends around the tags: white space is left out.
    return re.sub(r"\s+", "", "".join(tree.itertext()))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    peer, document = sys.argv[1], sys.argv[2]
    with open(document, "rb") as handle:
        source = handle.read().decode("utf-8", "replace").replace("\r\n", "\n")
    source_text = text_of(html5lib.parse(source, treebuilder="etree", namespaceHTMLElements=False))
    faults = []
    counted = {"paragraphs": 0, "wrapped": 0, "refused": 0}
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([peer, document, folder], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "index.txt")) as index:
            rows = [line.split("\t") for line in index.read().splitlines() if line]
        for number, line, column, inserted, removed in rows:
            counted["paragraphs"] += 1
            if int(inserted, 16) != 0:
                counted["refused"] += 1
                continue
            counted["wrapped"] += 1
            name = "paragraph %s (line %s, column %s)" % (number, line, column)
            if int(removed, 16) != 0:
                faults.append("%s: removing gave %s" % (name, removed))
                continue
            with open(os.path.join(folder, number + "-wrapped.htm"), encoding="utf-8", errors="replace") as handle:
                wrapped = handle.read()
            tree = html5lib.parse(wrapped, treebuilder="etree", namespaceHTMLElements=False)
            divisions = [e for e in tree.iter("div") if e.get("id") == "wrapped"]
            if len(divisions) != 1:
                faults.append("%s: %d divisions" % (name, len(divisions)))
                continue
            children = [child.tag for child in divisions[0]]
            if children[:1] != ["p"]:
                faults.append("%s: the division holds %s" % (name, children))
            if text_of(tree) != source_text:
                faults.append("%s: the text changed" % name)
            with open(os.path.join(folder, number + "-removed.htm"), encoding="utf-8", errors="replace") as handle:
                restored = handle.read()
            added = restored.count("\n") - source.count("\n")
            if restored.replace("\n", "") != source.replace("\n", "") or added not in (4, 6):
                faults.append("%s: not the source again (%d line ends more)" % (name, added))
    print("%s: %d paragraphs, %d wrapped and removed again, %d refused" % (
        os.path.basename(document), counted["paragraphs"], counted["wrapped"], counted["refused"]))
    for fault in faults[:40]:
        print(fault)
    return 1 if faults or counted["wrapped"] == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
