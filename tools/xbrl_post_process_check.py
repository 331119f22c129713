#!/usr/bin/env python3
"""Runs the XBRL 2.1 conformance suite through the loaders and post-processing.

Every variation that the suite's index (xbrl.xml) names is scored from the
suite's own expected result. The driver loads what the variation reads
first: an instance with the taxonomy its schema reference names, a schema
as a taxonomy set, or a linkbase read into the set of the schema beside it
(base schemas are never fetched; the application-data folder and its cache
belong to this check), and post-processes the model. A variation is found
invalid when the log holds an error entry (type 4 or above).

A valid variation must load. One that is refused is listed in KNOWN as a
rule the system states, with that rule's words, or as a fault left to
another part of the system; an invalid variation that loads is listed as a
check the system does not make. A listed variation
that agrees with the suite fails the check too, so that the table stays
true. The report gives per section the valid variations loaded, the
invalid ones caught and the listed differences.

The reference counters of each instance are checked against python3-lxml:
the facts that name each context id and unit id (ids that occur once) and
the facts of each concept by local name, over the top-level items.

Usage: xbrl_post_process_check.py DRIVER SUITE_FOLDER
Exit 0 when all agree, 1 otherwise (a missing folder or index too), 77 when
lxml is missing.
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

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xbrl_post_process_known import FAULT, KNOWN, RULE, UNASKED  # noqa: E402

XBRLI = "http://www.xbrl.org/2003/instance"
LINK = "http://www.xbrl.org/2003/linkbase"
SECTIONS = ("100-schema", "200-linkbase", "300-instance", "400-misc", "related-standards")

Variation = collections.namedtuple("Variation", "section testcase vid expected entry instance description")


def first_file(variation, folder):
    """(driver entry, instance path or None) of what the variation reads first."""
    files = [(etree.QName(e).localname, e.text.strip(), e.get("readMeFirst") == "true")
             for e in variation.iter() if isinstance(e.tag, str) and e.text and e.text.strip()
             and etree.QName(e).localname in ("instance", "xsd", "linkbase")]
    first = [f for f in files if f[2]] or files
    if not first:
        return None, None
    kind, name, _ = first[0]
    path = os.path.normpath(os.path.join(folder, name))
    if kind == "instance":
        return f"instance={path}", path
    if kind == "xsd":
        return f"xsd={path}", None
    schemas = [os.path.normpath(os.path.join(folder, n)) for k, n, _ in files if k == "xsd"]
    return f"linkbase={path}|{schemas[0] if schemas else ''}", None


def variations(suite):
    """Every indexed variation with a valid or invalid expectation."""
    index = etree.parse(os.path.join(suite, "xbrl.xml")).getroot()
    for testcase in index.iter("testcase"):
        uri = testcase.get("uri")
        section = next((s for s in SECTIONS if f"/{s}/" in f"/{uri}"), "other")
        path = os.path.join(suite, uri)
        root = etree.parse(path).getroot()
        for variation in root.iter("{*}variation", "variation"):
            result = variation.find("result")
            if result is None:
                result = variation.find("{*}result")
            expected = result.get("expected") if result is not None else None
            entry, instance = first_file(variation, os.path.dirname(path))
            if entry is None or expected not in ("valid", "invalid"):
                continue
            description = variation.find("{*}description")
            if description is None:
                description = variation.find("description")
            text = " ".join((description.text or "").split()) if description is not None else ""
            yield Variation(section, os.path.basename(uri), variation.get("id"), expected, entry, instance, text)


def lxml_counters(path):
    """Facts per context id, unit id and concept local name."""
    try:
        root = etree.parse(path).getroot()
    except (etree.XMLSyntaxError, OSError):
        return None
    contexts, units, concepts = collections.Counter(), collections.Counter(), collections.Counter()
    ids = collections.Counter()
    for child in root:
        if not isinstance(child.tag, str):
            continue
        name = etree.QName(child)
        if name.namespace == XBRLI and name.localname in ("context", "unit"):
            ids[(name.localname, child.get("id"))] += 1
            continue
        if name.namespace in (LINK, XBRLI):
            continue
        concepts[name.localname] += 1
        if child.get("contextRef"):
            contexts[child.get("contextRef")] += 1
        if child.get("unitRef"):
            units[child.get("unitRef")] += 1
    return contexts, units, concepts, ids


def parse_reports(stdout):
    reports, current = {}, None
    for line in stdout.splitlines():
        if line.startswith("file "):
            current = {"errors": [], "context": {}, "unit": {}, "concept": {}, "result": None}
            reports[line[5:]] = current
        elif current is None:
            continue
        elif line.startswith("load ") and current["result"] is None:
            current["result"] = line
        elif line.startswith(("load ", "post ")):
            kind, entry_type, text = line.split(" ", 2)
            if int(entry_type) >= 4:
                current["errors"].append(f"{kind}: {text}")
        else:
            parts = line.split(" ")
            if parts[0] in ("context", "unit", "concept") and len(parts) >= 3:
                current[parts[0]][parts[1]] = int(parts[2])
    return reports


def run_driver(driver, entries):
    """The driver's report per entry; a crash is named by its entry."""
    environment = dict(os.environ, http_proxy="http://127.0.0.1:1", https_proxy="http://127.0.0.1:1")
    environment.pop("no_proxy", None)
    environment.pop("NO_PROXY", None)
    with tempfile.TemporaryDirectory() as app_data:
        out = subprocess.run([driver, app_data] + entries, capture_output=True, text=True, errors="replace",
                             timeout=900, env=environment)
        reports = parse_reports(out.stdout)
        if out.returncode != 0:
            # Run each entry alone to name the one that failed.
            for entry in entries:
                one = subprocess.run([driver, app_data, entry], capture_output=True, text=True,
                                     errors="replace", timeout=300, env=environment)
                if one.returncode != 0:
                    reports[entry] = {"crash": f"driver exit {one.returncode}: {one.stderr[-300:]}"}
                else:
                    reports.update(parse_reports(one.stdout))
    return reports


def check_counters(variation, report, failures):
    reference = lxml_counters(variation.instance)
    # An instance whose counters differ is listed under (its file, "counters").
    if reference is None or (os.path.basename(variation.instance), "counters") in KNOWN:
        return 0
    contexts, units, concepts, ids = reference
    checked = 0
    name = f"{variation.testcase} {variation.vid}"
    for kind, counted, table in (("context", contexts, report["context"]), ("unit", units, report["unit"])):
        for ident, n in table.items():
            if ids[(kind, ident)] == 1 and counted.get(ident, 0) != n:
                failures.append(f"{name}: {kind} {ident} referenced {n}, lxml {counted.get(ident, 0)}")
            checked += 1
    for concept, n in report["concept"].items():
        if concepts.get(concept, 0) != n and list(report["concept"]).count(concept) == 1:
            failures.append(f"{name}: concept {concept} has {n} facts, lxml {concepts.get(concept, 0)}")
        checked += 1
    return checked


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    driver, suite = sys.argv[1], os.path.abspath(sys.argv[2])
    if not os.path.isfile(os.path.join(suite, "xbrl.xml")):
        print(f"no conformance suite index {os.path.join(suite, 'xbrl.xml')}")
        return 1
    cases = list(variations(suite))
    reports = run_driver(driver, sorted({c.entry for c in cases}))
    failures, stale, counters = [], [], 0
    score = collections.defaultdict(collections.Counter)
    for case in cases:
        key = (case.testcase, case.vid)
        report = reports.get(case.entry)
        tally = score[case.section]
        tally[case.expected] += 1
        if report is None or "crash" in report:
            failures.append(f"{case.testcase} {case.vid}: no report for {case.entry}"
                            f"{': ' + report['crash'] if report else ''}")
            continue
        found_invalid = bool(report["errors"])
        agrees = found_invalid == (case.expected == "invalid")
        listed = KNOWN.get(key)
        if agrees:
            tally["loaded" if case.expected == "valid" else "caught"] += 1
            if listed:
                stale.append(f"{case.testcase} {case.vid}: listed ({listed[0]}) but agrees with the suite")
        elif listed is None:
            failures.append(f"{case.testcase} {case.vid} expected {case.expected}, errors: {report['errors'][:3]}"
                            f" ({case.description[:100]})")
        elif (listed[0] in (RULE, FAULT)) != (case.expected == "valid"):
            failures.append(f"{case.testcase} {case.vid}: listed as {listed[0]} but expected {case.expected}")
        else:
            tally["listed " + listed[0]] += 1
        if case.instance:
            counters += check_counters(case, report, failures)
    for line in failures + stale:
        print(line)
    print(f"{'section':<18} {'valid':>5} {'loaded':>6} {RULE:>13} {FAULT:>10} {'invalid':>7} {'caught':>6} "
          f"{UNASKED:>14}")
    total = collections.Counter()
    for section in SECTIONS:
        tally = score[section]
        total.update(tally)
        print(f"{section:<18} {tally['valid']:>5} {tally['loaded']:>6} {tally['listed ' + RULE]:>13} "
              f"{tally['listed ' + FAULT]:>10} {tally['invalid']:>7} {tally['caught']:>6} "
              f"{tally['listed ' + UNASKED]:>14}")
    print(f"{len(cases)} variations: {total['valid']} valid, {total['loaded']} loaded, "
          f"{total['listed ' + RULE]} refused by a rule, {total['listed ' + FAULT]} by a fault left; "
          f"{total['invalid']} invalid, {total['caught']} caught, {total['listed ' + UNASKED]} not checked; "
          f"{counters} counters checked")
    print(f"{len(cases) - len(failures) - len(stale)} passed, {len(failures) + len(stale)} failed")
    return 1 if failures or stale else 0


if __name__ == "__main__":
    sys.exit(main())
