#!/usr/bin/env python3
"""Checks the schema reader's record counts against python3-lxml.

Every XML Schema file (root xs:schema) in the given folders is read by the
driver; its concepts (top-level element declarations), role types, linkbase
references, imported and included schemas (distinct locations), data types
(named types of type schemas; elsewhere named simple types and named complex
types containing "Type") and the
labels of linkbases embedded in its appinfo must equal lxml's counts.

Usage: xbrl_schema_check.py DRIVER FOLDER...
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

XS = "http://www.w3.org/2001/XMLSchema"
LINK = "http://www.xbrl.org/2003/linkbase"
TYPE_MARKS = ("/dtr/", "/us-types", "/srt-types", "/extensible-enumerations")

# Where the reader differs by design: the content of a top-level element it
# does not know (a redefine) is read as items of the schema.
KNOWN = {
    "104-18-redefine.xsd": "the complex type inside the redefine counts as a data type",
}


def lxml_counts(path):
    try:
        root = etree.parse(path).getroot()
    except etree.XMLSyntaxError:
        return None
    if root.tag != f"{{{XS}}}schema":
        return None
    target = root.get("targetNamespace") or ""
    if any(mark in target for mark in TYPE_MARKS):
        types = sum(1 for c in root if c.tag in (f"{{{XS}}}complexType", f"{{{XS}}}simpleType") and c.get("name"))
        return f"0 0 0 0 {types} 0"
    concepts = sum(1 for c in root if c.tag == f"{{{XS}}}element")
    # Role types and linkbase references count where XBRL places them, as
    # children of an appinfo (not inside other content an appinfo holds).
    role_types = len(root.findall(f".//{{{XS}}}appinfo/{{{LINK}}}roleType"))
    linkbase_refs = len(root.findall(f".//{{{XS}}}appinfo/{{{LINK}}}linkbaseRef"))
    imports = len({c.get("schemaLocation") for c in root
                   if c.tag in (f"{{{XS}}}import", f"{{{XS}}}include") and c.get("schemaLocation")})
    types = sum(1 for c in root if (c.tag == f"{{{XS}}}complexType" and "Type" in (c.get("name") or "")[1:])
                or (c.tag == f"{{{XS}}}simpleType" and c.get("name")))
    labels = len(root.findall(f".//{{{LINK}}}linkbase/{{{LINK}}}labelLink/{{{LINK}}}label"))
    return f"{concepts} {role_types} {linkbase_refs} {imports} {types} {labels}"


def main():
    driver, folders = sys.argv[1], sys.argv[2:]
    expected = {}
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.isfile(path) and name.endswith(".xsd"):
                counts = lxml_counts(path)
                if counts is not None:
                    expected[path] = counts
    if not expected:
        print("no schemas found")
        return 1
    paths = sorted(expected)
    output = subprocess.run([driver] + paths, capture_output=True, text=True, check=True).stdout
    failures = 0
    for line in output.splitlines():
        path, result, counts = line.split("\t", 2)
        if os.path.basename(path) in KNOWN:
            continue
        if int(result, 16) >= 0x80000000 or counts != expected[path]:
            failures += 1
            print(f"{path}: result {result}\n  reader {counts}\n  lxml   {expected[path]}")
    print(f"{len(paths)} schemas, {failures} differing")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
