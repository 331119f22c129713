#!/usr/bin/python3
"""Checks the head tool against Python's own readers.

Case: head_peer conforms the tag case of a document (lower-case HTML names,
upper-case CSS names); lxml must read the same element tree from the result
as from the source (element and attribute names compared without case), and
the text outside tags (comments and the DOCTYPE included) must be the
source's byte for byte.
Meta: the CSV lines of the head's META entries must parse with the csv
module to the entries' own fields.
Usage: head_check.py path/to/head_peer document.htm
(exit 77: python3-lxml missing)
"""
import csv
import io
import re
import subprocess
import sys

try:
    from lxml import etree, html
except ImportError:
    print("python3-lxml is not installed")
    sys.exit(77)

# Attributes whose values are keywords of HTML, which the writer gives in its
# own letter case.
KEYWORD_ATTRIBUTES = {"http-equiv", "align", "valign", "clear", "shape", "method", "dir", "scope", "frame", "rules"}

TAG = re.compile(rb"(<!--.*?-->|<![^>]*>|<[^>]*>)", re.S)


def outside_tags(data):
    """Every piece that is not an element's tag: text, comments, DOCTYPE."""
    pieces = TAG.split(data)
    kept = []
    for i, piece in enumerate(pieces):
        if i % 2 == 0 or piece.startswith(b"<!"):
            kept.append(piece)
    return kept


def tree(data):
    root = html.document_fromstring(data)

    def shape(element):
        if not isinstance(element.tag, str):
            return ("#", element.text, element.tail)
        attributes = sorted((k.lower(), v.lower() if k.lower() in KEYWORD_ATTRIBUTES else v)
                            for k, v in element.attrib.items() if k.lower() != "style")
        style = element.attrib.get("style") or element.attrib.get("STYLE")
        if style is not None:
            style = re.sub(r"\s+", "", style.lower()).rstrip(";")
        return (element.tag.lower(), attributes, style, element.text, element.tail,
                [shape(child) for child in element])

    return shape(root)


def check_case(peer, path):
    with open(path, "rb") as f:
        source = f.read().replace(b"\r\n", b"\n")
    result = subprocess.run([peer, "case", path, str(1 | 1 << 4)], capture_output=True, check=True).stdout
    failures = 0
    if outside_tags(result) != outside_tags(source):
        a, b = outside_tags(source), outside_tags(result)
        for i, (x, y) in enumerate(zip(a, b)):
            if x != y:
                print("text differs at piece %d: %r / %r" % (i, x[:80], y[:80]))
                break
        failures += 1
    if tree(result) != tree(source):
        print("element tree differs")
        failures += 1
    tags = [t for t in TAG.findall(result) if not t.startswith(b"<!")]
    names = [re.match(rb"</?([A-Za-z0-9]+)", t) for t in tags]
    if any(n and n.group(1) != n.group(1).lower() for n in names):
        print("a tag name is not lower case")
        failures += 1
    return failures


def check_meta(peer, path):
    out = subprocess.run([peer, "meta", path], capture_output=True, check=True).stdout.decode("latin-1")
    csv_part, _, fields = out.partition("--\n")
    rows = list(csv.reader(io.StringIO(csv_part, newline="")))
    expected = [line.split("\t") for line in fields.splitlines()]
    if rows != expected:
        print("meta CSV rows differ: %r / %r" % (rows[:3], expected[:3]))
        return 1
    return 0


def main():
    peer, path = sys.argv[1], sys.argv[2]
    failures = check_case(peer, path) + check_meta(peer, path)
    print("%s: %s" % (path, "ok" if failures == 0 else "%d failures" % failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
