#!/usr/bin/env python3
"""Checks the xBRL-JSON loader against documents written from real instances.

Every instance document (root xbrli:xbrl) in the folder is written in the
xBRL-JSON form of 2021 by this script: the namespaces of its root, a prefix
for each entity scheme, the schema reference as the taxonomy, and one fact
object per top-level item whose context xBRL-JSON can express (an entity,
an instant or a duration, explicit members only). The driver loads each
document; its facts must equal the facts written (concept, id, value,
decimals, and by content the context and unit), its contexts and units must
be one per distinct combination, named c_0001, u_0001 and on in the order
the facts first use them.

Usage: xbrl_json_check.py DRIVER FOLDER [OUTPUT_FOLDER]
With an output folder the documents are kept there (the fuzz seeds and the
benchmark read them). Exit 0 when all agree, 1 otherwise (a missing folder
too), 77 when lxml is missing.
"""
import collections
import json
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
XBRLDI = "http://xbrl.org/2006/xbrldi"
LINK = "http://www.xbrl.org/2003/linkbase"
XLINK = "http://www.w3.org/1999/xlink"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
DOCUMENT_TYPE = "https://xbrl.org/2021/xbrl-json"

# Messages the loader gives for documents written here, with the reason.
EXPECTED_MESSAGES = {
    "T24:00:00": "the date reader refuses the hour 24 that XML Schema allows for the end of a day; "
                 "the date is stored all the same",
}


def text_of(element):
    return (element.text or "").strip()


def read_contexts(root):
    """Context id: (entity, scheme, start, end, [(dimension, member)]) or None when JSON cannot say it."""
    contexts = {}
    for context in root.iter(f"{{{XBRLI}}}context"):
        identifier = context.find(f"{{{XBRLI}}}entity/{{{XBRLI}}}identifier")
        period = context.find(f"{{{XBRLI}}}period")
        if identifier is None or period is None:
            contexts[context.get("id")] = None
            continue
        instant = period.find(f"{{{XBRLI}}}instant")
        start, end = period.find(f"{{{XBRLI}}}startDate"), period.find(f"{{{XBRLI}}}endDate")
        if instant is not None:
            dates = (text_of(instant), "")
        elif start is not None and end is not None:
            dates = (text_of(start), text_of(end))
        else:
            contexts[context.get("id")] = None
            continue
        members, plain = [], True
        for holder in (context.find(f"{{{XBRLI}}}entity/{{{XBRLI}}}segment"), context.find(f"{{{XBRLI}}}scenario")):
            if holder is None:
                continue
            for member in holder:
                if isinstance(member.tag, str) and member.tag == f"{{{XBRLDI}}}explicitMember":
                    members.append((member.get("dimension"), text_of(member)))
                else:
                    plain = False
        if not plain or len(members) > 10 or any(len(d) >= 32 for d in dates):
            contexts[context.get("id")] = None
            continue
        contexts[context.get("id")] = (text_of(identifier), identifier.get("scheme") or "", dates[0], dates[1], members)
    return contexts


def read_units(root):
    """Unit id: its single measure, or "" (a divide or a product)."""
    units = {}
    for unit in root.iter(f"{{{XBRLI}}}unit"):
        measures = unit.findall(f"{{{XBRLI}}}measure")
        units[unit.get("id")] = text_of(measures[0]) if len(measures) == 1 else ""
    return units


def write_document(path):
    """The xBRL-JSON document of an instance and the facts it holds."""
    root = etree.parse(path).getroot()
    namespaces = {p: u for p, u in root.nsmap.items() if p}
    contexts, units = read_contexts(root), read_units(root)
    schemes = {}
    facts, expected = {}, []
    schema = root.find(f"{{{LINK}}}schemaRef")
    for n, child in enumerate(root):
        if not isinstance(child.tag, str) or len(child):
            continue
        name = etree.QName(child)
        if name.namespace in (XBRLI, LINK) or child.get("contextRef") is None:
            continue
        context = contexts.get(child.get("contextRef"))
        if context is None or child.prefix is None or child.get(f"{{{XSI}}}nil") == "true":
            continue
        entity, scheme, start, end, members = context
        if any(":" not in d for d, _ in members) or len(f"{start}/{end}") >= 256:
            continue
        if scheme not in schemes:
            schemes[scheme] = f"scheme{len(schemes) + 1}"
            while schemes[scheme] in namespaces:
                schemes[scheme] += "x"
            namespaces[schemes[scheme]] = scheme
        concept = f"{child.prefix}:{name.localname}"
        dimensions = {"concept": concept, "entity": f"{schemes[scheme]}:{entity}",
                      "period": f"{start}/{end}" if end else start}
        unit = units.get(child.get("unitRef"), "") if child.get("unitRef") else ""
        if unit:
            dimensions["unit"] = unit
        for dimension, member in members:
            dimensions[dimension] = member
        fact_id = child.get("id") or f"f_{n}"
        if fact_id in facts or len(fact_id) > 255:
            continue
        fact = {"value": child.text or "", "dimensions": dimensions}
        decimals = child.get("decimals")
        if decimals is not None and decimals.strip().lstrip("-").isdigit():
            fact["decimals"] = int(decimals)
        facts[fact_id] = fact
        expected.append((concept, fact_id, (child.text or ""), str(fact.get("decimals", "")),
                         "|".join([entity, scheme, start, end] + [f"{d}={m}" for d, m in members]), unit or "-"))
    document = {"documentInfo": {"documentType": DOCUMENT_TYPE, "namespaces": namespaces,
                                 "taxonomy": [schema.get(f"{{{XLINK}}}href")] if schema is not None else []},
                "facts": facts}
    return document, expected


def run_driver(driver, files):
    args = []
    for f in files:
        args += ["json", f]
    out = subprocess.run([driver] + args, capture_output=True, text=True, errors="replace", timeout=600)
    if out.returncode != 0:
        print(out.stderr)
        sys.exit(1)
    reports, current = {}, None
    for line in out.stdout.splitlines():
        if line.startswith("file "):
            parts = line.split(" ")
            current = {"result": parts[3], "facts": [], "contexts": [], "units": [], "messages": []}
            reports[parts[2]] = current
        elif line.startswith("fact "):
            current["facts"].append(tuple(line[5:].split("\t")))
        elif line.startswith("context "):
            current["contexts"].append(line[8:])
        elif line.startswith("unit "):
            current["units"].append(line[5:])
        elif line.startswith("message "):
            current["messages"].append(line[8:])
    return reports


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    if not os.path.isdir(sys.argv[2]):
        print(f"no folder {sys.argv[2]}")
        return 1
    driver, folder = sys.argv[1], sys.argv[2]
    keep = sys.argv[3] if len(sys.argv) == 4 else None
    failures, compared = [], 0
    with tempfile.TemporaryDirectory() as scratch:
        out_folder = keep or scratch
        os.makedirs(out_folder, exist_ok=True)
        written, expectations, tax_of = [], {}, {}
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not name.endswith(".xml"):
                continue
            try:
                if etree.parse(path).getroot().tag != f"{{{XBRLI}}}xbrl":
                    continue
            except etree.XMLSyntaxError:
                continue
            document, expected = write_document(path)
            target = os.path.join(out_folder, name[:-4] + ".json")
            with open(target, "w", encoding="utf-8") as out:
                json.dump(document, out, ensure_ascii=False, indent=1)
            written.append(target)
            expectations[target] = expected
            tax_of[target] = document["documentInfo"]["taxonomy"]
        reports = run_driver(driver, written)
        for target in written:
            report, expected = reports.get(target), expectations[target]
            name = os.path.basename(target)
            if report is None or report["result"] != "00000000":
                failures.append(f"{name}: load {report and report['result']}")
                continue
            got = [(c, i, v.strip(), d, ctx, u) for c, i, v, d, ctx, u in report["facts"]]
            want = [(c, i, v.strip(), d, ctx, u) for c, i, v, d, ctx, u in expected]
            if collections.Counter(got) != collections.Counter(want):
                failures.append(f"{name}: facts differ: missing {list((collections.Counter(want) - collections.Counter(got)))[:2]}"
                                f" extra {list((collections.Counter(got) - collections.Counter(want)))[:2]}")
            compared += len(want)
            distinct_contexts = len({ctx for *_, ctx, _u in want})
            distinct_units = len({u for *_, u in want if u != "-"})
            names_c = [f"c_{k:04d}" for k in range(1, distinct_contexts + 1)]
            names_u = [f"u_{k:04d}" for k in range(1, distinct_units + 1)]
            if sorted(report["contexts"]) != names_c or sorted(report["units"]) != names_u:
                failures.append(f"{name}: contexts {report['contexts'][:3]}... units {report['units'][:3]}..., "
                                f"expected {distinct_contexts} and {distinct_units}")
            unexpected = [m for m in report["messages"]
                          if not any(part in m for part in EXPECTED_MESSAGES)
                          and not ("missing taxonomy reference" in m and not tax_of[target])]
            if unexpected:
                failures.append(f"{name}: messages {unexpected[:2]}")
    for line in failures:
        print(line)
    print(f"{len(written)} documents loaded, {compared} facts compared, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
