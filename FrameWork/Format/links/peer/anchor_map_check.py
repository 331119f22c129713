#!/usr/bin/python3
"""Checks the anchor map of a document against lxml.

anchor_map_peer prints the map of show mode 0 (every ID, and every NAME but
META's) in document order. It must equal lxml's walk of the same document:
each element's id, then its name (not on meta). In EDGAR mode ids that begin
with "vtq" and every attribute of an element of another namespace than
XHTML's are left out.
Usage: anchor_map_check.py path/to/anchor_map_peer document.htm
(exit 77: python3-lxml missing)
"""
import subprocess
import sys

try:
    from lxml import etree
except ImportError:
    print("python3-lxml is not installed")
    sys.exit(77)

XHTML = "{http://www.w3.org/1999/xhtml}"


def expected(path, edgar):
    root = etree.parse(path, etree.XMLParser(huge_tree=True, recover=True)).getroot()
    out = []
    for element in root.iter():
        if not isinstance(element.tag, str):
            continue
        foreign = element.tag.startswith("{") and not element.tag.startswith(XHTML)
        local = etree.QName(element).localname.lower()
        value = element.get("id")
        if value and not (edgar and (foreign or value.startswith("vtq"))):
            out.append("ID " + value)
        value = element.get("name")
        if value and local != "meta" and not (edgar and (foreign or value.startswith("vtq"))):
            out.append("NAME " + value)
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    peer, document = sys.argv[1], sys.argv[2]
    failures = 0
    for edgar in (0, 1):
        run = subprocess.run([peer, document, str(edgar)], check=True, capture_output=True, text=True)
        got = run.stdout.splitlines()
        want = expected(document, edgar)
        if got != want:
            failures += 1
            for i, (a, b) in enumerate(zip(got, want)):
                if a != b:
                    print("edgar %d: entry %d is %r, lxml %r" % (edgar, i, a, b))
                    break
            print("edgar %d: %d entries, lxml %d" % (edgar, len(got), len(want)))
        else:
            print("edgar %d: %d entries as lxml finds them" % (edgar, len(got)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
