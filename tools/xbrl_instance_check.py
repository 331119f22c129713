#!/usr/bin/env python3
"""Checks the XBRL instance loader's record counts against python3-lxml.

Every instance document (root xbrli:xbrl) in the given folders is loaded by
the driver (which, as the loader, knows elements by their local name); its contexts, units, facts (top-level items and tuples, a tuple
being one fact), footnotes, footnote locators and arcs must equal the counts
lxml finds in the same file.

Usage: xbrl_instance_check.py DRIVER FOLDER...
Exit 0 when all agree, 1 otherwise, 77 when lxml is missing.
"""
import os
import subprocess
import sys

try:
    from lxml import etree
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

XBRLI = "http://www.xbrl.org/2003/instance"
LINK = "http://www.xbrl.org/2003/linkbase"
XLINK = "http://www.w3.org/1999/xlink"


def lxml_counts(path):
    """The record counts of one instance, or None when it is no instance."""
    try:
        root = etree.parse(path).getroot()
    except etree.XMLSyntaxError:
        return None
    if root.tag != f"{{{XBRLI}}}xbrl":
        return None
    contexts = units = facts = footnotes = locators = arcs = 0
    for child in root:
        if not isinstance(child.tag, str):
            continue  # comments and processing instructions
        name = etree.QName(child)
        if name.namespace == XBRLI and name.localname == "context":
            contexts += child.get("id") is not None
        elif name.namespace == XBRLI and name.localname == "unit":
            units += child.get("id") is not None
        elif name.namespace == LINK and name.localname == "footnoteLink":
            for part in child:
                if not isinstance(part.tag, str):
                    continue
                local = etree.QName(part).localname
                label = part.get(f"{{{XLINK}}}label")
                if local == "footnote":
                    footnotes += label is not None
                elif local == "loc":
                    locators += (part.get(f"{{{XLINK}}}type") == "locator" and bool(part.get(f"{{{XLINK}}}href"))
                                 and bool(label))
                elif local == "footnoteArc":
                    arcs += (part.get(f"{{{XLINK}}}type") == "arc" and all(
                        part.get(f"{{{XLINK}}}{a}") for a in ("to", "from", "arcrole")))
        elif name.namespace == LINK or name.localname == "schemaRef":
            continue  # schema, linkbase, role and arcrole references
        else:
            facts += 1
    return [contexts, units, facts, footnotes, locators, arcs]


def main():
    driver, folders = sys.argv[1], sys.argv[2:]
    expected = {}
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and name.endswith((".xml", ".xbrl")):
                counts = lxml_counts(path)
                if counts is not None:
                    expected[path] = counts
    if not expected:
        print("no instances found")
        return 1
    paths = sorted(expected)
    output = subprocess.run([driver] + paths, capture_output=True, text=True, check=True).stdout
    failures = 0
    for line in output.splitlines():
        path, result, *counts = line.split("\t")
        counts = [int(c) for c in counts]
        if int(result, 16) >= 0xC0000000 or counts != expected[path]:
            failures += 1
            print(f"{path}: result {result}, counts {counts}, lxml {expected[path]}")
    print(f"{len(paths)} instances, {failures} differing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
