#!/usr/bin/env python3
"""Checks the linkbase reader's record counts against python3-lxml.

Every linkbase file (root link:linkbase) in the given folders is read by the
driver; per link kind its links, locators and arcs, then its labels,
reference items, reference parts and role references must equal what lxml
finds. Linkbases that declare the formula or generic-link namespaces are
passed over whole by the reader and count as empty.

Usage: xbrl_linkbase_check.py DRIVER FOLDER...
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

LINK = "http://www.xbrl.org/2003/linkbase"
SKIPPED = {"http://xbrl.org/2008/formula", "http://xbrl.org/2008/generic", "http://xbrl.org/2013/preferred-label"}
KINDS = [("calculationLink", "calculationArc", None), ("definitionLink", "definitionArc", None),
         ("labelLink", "labelArc", "label"), ("presentationLink", "presentationArc", None),
         ("referenceLink", "referenceArc", "reference")]


def local(element):
    return etree.QName(element).localname if isinstance(element.tag, str) else None


def sound_locator(element):
    """A locator the reader keeps: typed "locator", with a href and a label."""
    xlink = "{http://www.w3.org/1999/xlink}"
    return element.get(xlink + "type") == "locator" and bool(element.get(xlink + "href")) and bool(
        element.get(xlink + "label"))


def lxml_counts(path):
    try:
        root = etree.parse(path).getroot()
    except etree.XMLSyntaxError:
        return None
    if root.tag != f"{{{LINK}}}linkbase":
        return None
    fields = []
    labels = references = parts = 0
    if SKIPPED & set(root.nsmap.values()) or SKIPPED & set(root.attrib.values()):
        return "\t".join(["0 0 0"] * 5) + "\t0 0 0 0"
    for link_name, arc_name, resource in KINDS:
        links = [c for c in root if local(c) == link_name]
        locators = sum(1 for link in links for c in link if local(c) == "loc" and sound_locator(c))
        arcs = sum(1 for link in links for c in link if local(c) == arc_name)
        fields.append(f"{len(links)} {locators} {arcs}")
        for link in links:
            for c in link:
                if resource == "label" and local(c) == "label":
                    labels += 1
                elif resource == "reference" and local(c) == "reference":
                    references += 1
                    parts += sum(1 for part in c if isinstance(part.tag, str))
    role_refs = sum(1 for c in root if local(c) == "roleRef")
    return "\t".join(fields) + f"\t{labels} {references} {parts} {role_refs}"


def main():
    driver, folders = sys.argv[1], sys.argv[2:]
    expected = {}
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and name.endswith(".xml"):
                counts = lxml_counts(path)
                if counts is not None:
                    expected[path] = counts
    if not expected:
        print("no linkbases found")
        return 1
    paths = sorted(expected)
    output = subprocess.run([driver] + paths, capture_output=True, text=True, check=True).stdout
    failures = 0
    for line in output.splitlines():
        path, result, counts = line.split("\t", 2)
        if int(result, 16) >= 0x80000000 or counts != expected[path]:
            failures += 1
            print(f"{path}: result {result}\n  reader {counts}\n  lxml   {expected[path]}")
    print(f"{len(paths)} linkbases, {failures} differing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
