#!/usr/bin/env python3
"""Checks the taxonomy loader over the conformance suite's schema testcases.

Every XML Schema file of the given folders is loaded whole by the driver,
offline (an application-data folder of the check's own, the proxies at a
closed port). lxml walks the same set: imports, linkbase references and the
schemas that linkbase locators name, the base XBRL and W3C schemas left out
as the loader's skip list leaves them. The concepts, role types, labels,
arcs and locators per link kind must agree, the number of files that could
not be read must equal the loader's count of failed fetches, and no base
schema may be fetched.

Usage: xbrl_dts_check.py DRIVER FOLDER...
Exit 0 when all agree, 1 otherwise, 77 when lxml is missing.
"""
import os
import subprocess
import sys
import tempfile

try:
    from lxml import etree
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xbrl_taxonomy_check as common  # noqa: E402
import xbrl_linkbase_check as linkbase_rules  # noqa: E402

XS, LINK, XLINK = common.XS, common.LINK, common.XLINK
KINDS = ["calculation", "definition", "label", "presentation", "reference"]
TYPE_MARKS = ("/dtr/", "/us-types", "/srt-types", "/extensible-enumerations")
SKIP = ("www.w3.org", "/xbrl-instance-", "/xbrl-linkbase-", "xbrl.org/2003/", "xbrl.org/2005/xbrldt",
        "xbrl.org/2006/xbrldi", "xbrl.org/2006/ref", "/inlinexbrl", "xbrl.org/2008/generic-link.xsd",
        "xbrl.org/2008/variable.xsd", "xbrl.org/2008/generic-label", "xbrl.org/2010/generic-message")


# Where the loader differs by design, as in tools/xbrl_schema_check.py.
KNOWN = {}


def skipped(address):
    return any(part in address[1:].lower() for part in SKIP)


def resolve(base_file, href):
    address = href.split("#", 1)[0]
    if not address:
        return None
    if "://" in address or address.startswith("/"):
        return address
    return os.path.normpath(os.path.join(os.path.dirname(base_file), address))


def resolve_at(element, href):
    """href resolved against the element's base: its file with every xml:base
    on the way applied (lxml's element.base)."""
    base = element.base or ""
    if base.startswith("file://"):
        base = base[len("file://"):]
    return resolve(base, href)


def walk(start):
    """The set's counts as lxml reads it, and the files it could not read."""
    counts = {"concepts": 0, "role_types": 0, "labels": 0, "arcs": [0] * 5, "locators": [0] * 5}
    schemas, linkbases, failed = [start], [], 0
    seen_schemas, seen_linkbases = {start}, set()

    def linkbase(root, path):
        if linkbase_rules.SKIPPED & set(root.nsmap.values()):
            return
        for i, kind in enumerate(KINDS):
            for link in root.iter(f"{{{LINK}}}{kind}Link"):
                for child in link:
                    name = common.local(child)
                    if name == f"{kind}Arc":
                        counts["arcs"][i] += 1
                    elif name == "loc" and linkbase_rules.sound_locator(child):
                        counts["locators"][i] += 1
                    elif kind == "label" and name == "label":
                        counts["labels"] += 1
                    if name == "loc" and child.get(f"{{{XLINK}}}href"):
                        target = resolve_at(child, child.get(f"{{{XLINK}}}href"))
                        if target and target not in seen_schemas and not skipped(target):
                            seen_schemas.add(target)
                            schemas.append(target)

    while schemas or linkbases:
        while schemas:
            path = schemas.pop(0)
            try:
                root = etree.parse(path).getroot()
            except (OSError, etree.XMLSyntaxError):
                failed += 1
                continue
            if root.tag != f"{{{XS}}}schema":
                continue
            target = root.get("targetNamespace") or ""
            if not any(mark in target for mark in TYPE_MARKS):
                counts["concepts"] += sum(1 for c in root if c.tag == f"{{{XS}}}element")
            counts["role_types"] += len(root.findall(f".//{{{XS}}}appinfo/{{{LINK}}}roleType"))
            for c in root:
                if c.tag in (f"{{{XS}}}import", f"{{{XS}}}include") and c.get("schemaLocation"):
                    location = resolve_at(c, c.get("schemaLocation"))
                    if location and location not in seen_schemas and not skipped(location):
                        seen_schemas.add(location)
                        schemas.append(location)
            for reference in root.findall(f".//{{{XS}}}appinfo/{{{LINK}}}linkbaseRef"):
                href = reference.get(f"{{{XLINK}}}href")
                location = resolve_at(reference, href) if href else None
                if location and location not in seen_linkbases:
                    seen_linkbases.add(location)
                    linkbases.append(location)
            for embedded in root.iter(f"{{{LINK}}}linkbase"):
                linkbase(embedded, path)
        while linkbases:
            path = linkbases.pop(0)
            try:
                root = etree.parse(path).getroot()
            except (OSError, etree.XMLSyntaxError):
                failed += 1
                continue
            if root.tag == f"{{{LINK}}}linkbase":
                linkbase(root, path)
    return counts, failed


def main():
    driver, folders = sys.argv[1], sys.argv[2:]
    paths = []
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if name.endswith(".xsd") and os.path.isfile(path):
                try:
                    if etree.parse(path).getroot().tag == f"{{{XS}}}schema":
                        paths.append(os.path.abspath(path))
                except etree.XMLSyntaxError:
                    pass
    if not paths:
        print("no schemas found")
        return 1
    differing = 0
    with tempfile.TemporaryDirectory(prefix="cadrel_dts_check_") as work:
        for path in paths:
            if os.path.basename(path) in KNOWN:
                continue
            counts, failed = walk(path)
            run = subprocess.run([driver, work, path], capture_output=True, text=True,
                                 env=common.offline_environment(), timeout=120)
            got = dict(line.split(" ", 1) for line in run.stdout.splitlines() if " " in line and
                       not line.startswith(("fetched", "message")))
            fetched = [line for line in run.stdout.splitlines() if line.startswith("fetched")]
            expected = {"result": str(failed), "concepts": str(counts["concepts"]),
                        "role_types": str(counts["role_types"]), "labels": str(counts["labels"]),
                        "arcs": " ".join(map(str, counts["arcs"])), "locators": " ".join(map(str, counts["locators"]))}
            wrong = [f"{k}: loader {got.get(k)}, lxml {v}" for k, v in expected.items() if got.get(k) != v]
            wrong += [f"base schema {line}" for line in fetched if skipped(line.split(" ", 2)[2].lower())]
            if run.returncode != 0 or wrong:
                differing += 1
                print(f"{path}:\n  " + "\n  ".join(wrong or [run.stderr]))
    print(f"{len(paths)} taxonomy sets, {differing} differing")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
