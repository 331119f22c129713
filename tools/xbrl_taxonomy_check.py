#!/usr/bin/env python3
"""Checks the taxonomy loader over a real filing's taxonomy against lxml.

The filing's schema imports the public US-GAAP, SRT, DEI, country and DTR
type schemas. The check writes a stub of each into a taxonomy cache of its
own, under the schema's real host and path, holding one element for every
locator of the filing's linkbases that points into it, and points the
proxies at a closed port so that nothing else can be fetched. The driver
loads the filing's schema; its concepts (the filing's and the stubs'), role
types, labels and arcs per link kind must equal lxml's counts, no file may
fail, and every file must be fetched once.

Usage: xbrl_taxonomy_check.py DRIVER SCHEMA
Exit 0 when all agree, 1 otherwise (a missing filing too), 77 when lxml is
missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

try:
    from lxml import etree
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

XS = "http://www.w3.org/2001/XMLSchema"
LINK = "http://www.xbrl.org/2003/linkbase"
XLINK = "http://www.w3.org/1999/xlink"
ARCS = ["calculationArc", "definitionArc", "labelArc", "presentationArc", "referenceArc"]
# The base schemas the loader never fetches.
SKIPPED = ("www.w3.org", "/xbrl-instance-", "/xbrl-linkbase-", "xbrl.org/2003/xlink", "xbrl.org/2005/xbrldt",
           "xbrl.org/2006/xbrldi")


def local(element):
    return etree.QName(element).localname if isinstance(element.tag, str) else None


def skipped(address):
    return any(part.lower() in address.lower() for part in SKIPPED)


def stub(fragments):
    elements = "".join(
        f'<xs:element id="{f}" name="{f.split("_", 1)[-1]}" type="xbrli:stringItemType" '
        f'substitutionGroup="xbrli:item" xbrli:periodType="duration" nillable="true"/>\n' for f in sorted(fragments))
    return (f'<?xml version="1.0"?>\n<xs:schema xmlns:xs="{XS}" xmlns:xbrli="http://www.xbrl.org/2003/instance" '
            f'targetNamespace="urn:stub">\n{elements}</xs:schema>\n')


def survey(schema):
    """lxml's counts of the filing's taxonomy and the stubs its imports need:
    (expected counts, linkbase names, {address: fragments})."""
    folder = os.path.dirname(schema)
    root = etree.parse(schema).getroot()
    concepts = sum(1 for c in root if local(c) == "element")
    role_types = sum(1 for e in root.iter(f"{{{LINK}}}roleType"))
    remote = {}  # address -> fragments
    for imported in root.iter(f"{{{XS}}}import"):
        location = imported.get("schemaLocation")
        if location and location.startswith("http") and not skipped(location):
            remote.setdefault(location, set())
    labels = 0
    arcs = dict.fromkeys(ARCS, 0)
    linkbases = [reference.get(f"{{{XLINK}}}href") for reference in root.iter(f"{{{LINK}}}linkbaseRef")]
    for name in linkbases:
        tree = etree.parse(os.path.join(folder, name)).getroot()
        for element in tree.iter():
            kind = local(element)
            if kind in arcs:
                arcs[kind] += 1
            elif kind == "label" and element.getparent() is not None and local(element.getparent()) == "labelLink":
                labels += 1
            elif kind == "loc":
                href = element.get(f"{{{XLINK}}}href", "")
                address, _, fragment = href.partition("#")
                if address.startswith("http") and not skipped(address):
                    remote.setdefault(address, set()).add(fragment)
    concepts += sum(len(fragments) for fragments in remote.values())
    expected = {"result": "0", "concepts": str(concepts), "role_types": str(role_types), "labels": str(labels),
                "arcs": " ".join(str(arcs[k]) for k in ARCS)}
    return expected, linkbases, remote


def seed(work, remote):
    """Writes the stubs into the taxonomy cache of the application-data folder."""
    cache = os.path.join(work, "Quorvane", "Taxonomy Cache")
    for address, fragments in remote.items():
        parts = urllib.parse.urlsplit(address)
        path = os.path.join(cache, parts.netloc.lower(), *parts.path.lstrip("/").split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(stub(fragments))


def offline_environment():
    environment = dict(os.environ, http_proxy="http://127.0.0.1:1", https_proxy="http://127.0.0.1:1")
    environment.pop("no_proxy", None)
    environment.pop("NO_PROXY", None)
    return environment


def main():
    driver, schema = sys.argv[1], os.path.abspath(sys.argv[2])
    if not os.path.isfile(schema):
        print(f"no filing at {schema}")
        return 1
    expected, linkbases, remote = survey(schema)
    work = tempfile.mkdtemp(prefix="cadrel_taxonomy_check_")
    try:
        seed(work, remote)
        run = subprocess.run([driver, work, schema], capture_output=True, text=True, env=offline_environment(),
                             timeout=600)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        return 1
    got = {}
    fetched = {}
    for line in run.stdout.splitlines():
        key, _, value = line.partition(" ")
        if key == "fetched":
            times, _, name = value.partition(" ")
            fetched[name] = int(times)
        elif key != "message":
            got[key] = value
    failures = [f"{k}: got {got.get(k)}, lxml {v}" for k, v in expected.items() if got.get(k) != v]
    for name in linkbases + [os.path.basename(schema)]:
        if fetched.get(f"Loading: {os.path.basename(name)}") != 1:
            failures.append(f"{name} fetched {fetched.get('Loading: ' + os.path.basename(name), 0)} times")
    failures += [f"{name} fetched {times} times" for name, times in fetched.items() if times != 1]
    if failures:
        print("\n".join(failures))
        print(run.stdout)
        return 1
    print(f"{schema}: {expected['concepts']} concepts ({len(remote)} stub schemas), {expected['role_types']} role "
          f"types, {expected['labels']} labels, arcs {expected['arcs']}, {len(fetched)} files fetched once each")
    return 0


if __name__ == "__main__":
    sys.exit(main())
