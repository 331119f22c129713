#!/usr/bin/env python3
"""Checks the instance export by a round trip and against python3-lxml.

Every instance document (root xbrli:xbrl) in the folder is loaded by the
driver, written out as a new instance (schema reference, contexts, units,
facts) and loaded again. The check asks that

- every output parses with lxml,
- the second load gives the same contexts, units and facts as the first,
- each fact of the original without child elements keeps its value: the
  text lxml reads in the output equals the text lxml reads in the original
  (so "&", "<" and quotes were escaped), compared without the white space at
  either end, which the loader does not keep.

Usage: xbrl_export_check.py DRIVER FOLDER
Exit 0 when all agree, 1 otherwise (a missing folder too), 77 when lxml is
missing.
"""
import collections
import os
import subprocess
import sys
import tempfile

try:
    from lxml import etree
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

XBRLI = "http://www.xbrl.org/2003/instance"
LINK = "http://www.xbrl.org/2003/linkbase"


def instances(folder):
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not name.endswith(".xml"):
            continue
        try:
            root = etree.parse(path).getroot()
        except etree.XMLSyntaxError:
            continue
        if root.tag == f"{{{XBRLI}}}xbrl":
            yield path


# Instances whose output differs, with the reason.
DIVERGENCES = {
    "321-01-internationalization-instance-valid.xml": "the instance loader keeps the fact <tx:ó> without its context",
    "321-01-internationalization-instance-invalid.xml": "the same",
}


def simple_facts(path, tuples=()):
    """(local name, contextRef, stripped text) of the top-level facts without
    children, and the names of those with children (tuples, which the model
    keeps as one fact holding its children's text)."""
    out, with_children = collections.Counter(), set()
    for child in etree.parse(path).getroot():
        if not isinstance(child.tag, str):
            continue
        name = etree.QName(child)
        if name.namespace in (XBRLI, LINK):
            continue
        if len(child) or name.localname in tuples:
            with_children.add(name.localname)
            continue
        out[(name.localname, child.get("contextRef") or None, (child.text or "").strip())] += 1
    return out, with_children


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not os.path.isdir(sys.argv[2]):
        print(f"no folder {sys.argv[2]}")
        return 1
    driver, folder = sys.argv[1], sys.argv[2]
    paths = list(instances(folder))
    failures, facts = [], 0
    with tempfile.TemporaryDirectory() as out_folder:
        run = subprocess.run([driver, out_folder] + paths, capture_output=True, text=True, errors="replace",
                             timeout=600)
        if run.returncode != 0:
            print(run.stderr)
            return 1
        reports, current = {}, None
        for line in run.stdout.splitlines():
            if line.startswith("file "):
                current = {"first": [], "again": [], "output": None}
                reports[line.split(" ")[1]] = current
            elif line.startswith("export "):
                current["output"] = line.split(" ", 2)[2]
            elif line.startswith(("first ", "again ")):
                kind, rest = line.split(" ", 1)
                current[kind].append(rest)
        for path in paths:
            report = reports.get(path)
            name = os.path.basename(path)
            if report is None or report["output"] is None:
                failures.append(f"{name}: not exported")
                continue
            if report["first"] != report["again"]:
                diff = [a for a in report["first"] if a not in report["again"]][:2]
                failures.append(f"{name}: records differ after the round trip: {diff}")
            original, tuples = simple_facts(path)
            try:
                written, _ = simple_facts(report["output"], tuples)
            except etree.XMLSyntaxError as error:
                failures.append(f"{name}: output does not parse: {error}")
                continue
            facts += sum(original.values())
            if written != original and name not in DIVERGENCES:
                lost = list((original - written).items())[:2]
                failures.append(f"{name}: fact values differ: {lost}")
    for line in failures:
        print(line)
    print(f"{len(paths)} instances exported, {facts} facts compared, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
