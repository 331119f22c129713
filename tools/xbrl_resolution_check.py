#!/usr/bin/env python3
"""Checks linkbase resolution on a real filing's taxonomy against a Python
reference over lxml.

The driver loads the Clorox 2022 10-K taxonomy (its public imports stubbed
into a cache of the check's own, as tools/xbrl_taxonomy_check.py does) and
post-processes it. The reference reads the same linkbases with lxml and
applies the model's rules:

- presentation: one tree per presentation link whose first locator names a
  concept; for each arc of the link an entry (parent = the concept of the
  first locator of the link with the arc's 'from' label, child = that of its
  'to' label, the arc's order and preferred label);
- calculation: one item per calculation arc whose two labels name locators
  (the first locator of the linkbase with that label) of concepts: the
  group (from), the item (to), the weight as a whole number;
- labels: for each label locator, the label resources reached by the first
  arc from its label are bound to its concept (concept, role, language,
  text).

Concepts are compared by their local name (the href's id after the first
"_"). Differences must be listed in DIVERGENCES.

Usage: xbrl_resolution_check.py DRIVER SCHEMA
Exit 0 when all agree, 1 otherwise (a missing filing too), 77 when lxml is
missing.
"""
import collections
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from lxml import etree
    import xbrl_taxonomy_check as taxonomy
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

LINK = "http://www.xbrl.org/2003/linkbase"
XLINK = "http://www.w3.org/1999/xlink"
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"

# Kind: reason, for the kinds of record where the model and the reference
# differ. Empty: they agree.
DIVERGENCES = {}


def x(element, name):
    return element.get(f"{{{XLINK}}}{name}")


def concept_of(href):
    fragment = (href or "").partition("#")[2]
    return fragment.split("_", 1)[-1] if fragment else None


def number(text):
    value = float(text)
    return str(int(value)) if value == int(value) else repr(value)


def reference(schema, linkbases):
    folder = os.path.dirname(schema)
    entries, calcs, labels = collections.Counter(), collections.Counter(), collections.Counter()
    calc_locators = {}
    for name in linkbases:
        root = etree.parse(os.path.join(folder, name)).getroot()
        for link in root:
            if not isinstance(link.tag, str):
                continue
            kind = etree.QName(link).localname
            locators = [e for e in link if isinstance(e.tag, str) and etree.QName(e).localname == "loc"]
            arcs = [e for e in link if isinstance(e.tag, str) and etree.QName(e).localname.endswith("Arc")]
            first_by_label = {}
            for loc in locators:
                first_by_label.setdefault(x(loc, "label"), concept_of(x(loc, "href")))
            if kind == "presentationLink" and locators and arcs:
                role = x(link, "role")
                for arc in arcs:
                    parent, child = first_by_label.get(x(arc, "from")), first_by_label.get(x(arc, "to"))
                    if parent and child:
                        entries[(role, parent, child, number(arc.get("order", "1")), arc.get("preferredLabel") or "")] += 1
            elif kind == "calculationLink":
                for loc in locators:
                    calc_locators.setdefault(x(loc, "label"), concept_of(x(loc, "href")))
                for arc in arcs:
                    calcs[(x(link, "role"), x(arc, "from"), x(arc, "to"), int(float(arc.get("weight", "0"))))] += 1
            elif kind == "labelLink":
                resources = collections.defaultdict(list)
                for e in link:
                    if isinstance(e.tag, str) and etree.QName(e).localname == "label":
                        resources[x(e, "label")].append(e)
                first_arc = {}
                for arc in arcs:
                    first_arc.setdefault(x(arc, "from"), x(arc, "to"))
                for loc in locators:
                    to = first_arc.get(x(loc, "label"))
                    for resource in resources.get(to, []):
                        text = " ".join((resource.text or "").replace("\t", " ").split())
                        labels[(concept_of(x(loc, "href")), x(resource, "role"), resource.get(XML_LANG) or "", text)] += 1
    # Calculation labels resolve over every calculation locator read.
    resolved = collections.Counter()
    for (role, frm, to, weight), n in calcs.items():
        group, item = calc_locators.get(frm), calc_locators.get(to)
        if group and item:
            resolved[(role, group, item, str(weight))] += n
    calcs = resolved
    return entries, calcs, labels


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not os.path.isfile(sys.argv[2]):
        print(f"no filing at {sys.argv[2]}")
        return 1
    driver, schema = sys.argv[1], os.path.abspath(sys.argv[2])
    expected, linkbases, remote = taxonomy.survey(schema)
    with tempfile.TemporaryDirectory() as work:
        taxonomy.seed(work, remote)
        out = subprocess.run([driver, work, schema], capture_output=True, text=True, errors="replace", timeout=600,
                             env=taxonomy.offline_environment())
    if out.returncode != 0:
        print(out.stderr)
        return 1
    entries, calcs, labels = collections.Counter(), collections.Counter(), collections.Counter()
    for line in out.stdout.splitlines():
        parts = line.split("\t")
        if parts[0] == "entry":
            entries[tuple(parts[1:3] + [parts[3]] + [number(parts[4]) if parts[4] else "1", parts[5]])] += 1
        elif parts[0] == "calc":
            calcs[tuple(parts[1:5])] += 1
        elif parts[0] == "label":
            labels[(parts[1], parts[2], parts[3], " ".join(parts[4].split()))] += 1
    want_entries, want_calcs, want_labels = reference(schema, linkbases)
    failures = []
    for kind, got, want in (("presentation", entries, want_entries), ("calculation", calcs, want_calcs),
                            ("label", labels, want_labels)):
        missing, extra = want - got, got - want
        print(f"{kind}: {sum(want.values())} in the reference, {sum(got.values())} in the model")
        if (missing or extra) and kind not in DIVERGENCES:
            failures.append(f"{kind}: missing {list(missing.items())[:3]} extra {list(extra.items())[:3]}")
    for line in failures:
        print(line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
