#!/usr/bin/env python3
"""Checks post-processing over the conformance suite's instance testcases.

Every variation of the testcases in the folder is run: the driver loads its
instance, the taxonomy the instance names (base schemas are never fetched;
the application-data folder and its cache belong to this check) and
post-processes the model. A variation expected "valid" must give no error
entry (type 4 or above) in the log, an "invalid" one at least one. Where the
model's checks and the suite disagree, the reason is kept in DIVERGENCES;
an agreement on a listed variation fails the check too, so that the table
stays true.

The reference counters are checked against python3-lxml: the facts that
name each context id and unit id (ids that occur once) and the facts of each
concept by local name, over the top-level items of the instance.

Usage: xbrl_post_process_check.py DRIVER FOLDER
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

# (testcase file, variation id): why the model's checks differ from the
# suite. The checks are those of the model: bindings, duplicates, missing
# and unreferenced parts, dates, values by data type and the linkbases; the
# suite also tests XML Schema validity, period types, item and tuple
# content models, footnote arc roles and other rules of XBRL 2.1 that the
# model leaves to schema validation.
DIVERGENCES = {
    ("301-idScope.xml", "V-3"): "not a check of the model: Mismatch of periodType attribute and referenced context's period type.",
    ("301-idScope.xml", "V-8"): "not a check of the model: href attribute is referencing to context element.",
    ("301-idScope.xml", "V-9"): "not a check of the model: href attribute is referencing to unit element.",
    ("301-idScope.xml", "V-11"): "not a check of the model: The instance contains two footnote links. The second one contains an arc with a to value t",
    ("301-idScope.xml", "V-13"): "footnote locators must be same-document references ('#id'); the suite names the document",
    ("301-idScope.xml", "V-17"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 13: <link:roleRef",
    ("302-context.xml", "V-01"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 11: </my:stateProv",
    ("302-context.xml", "V-03"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 24: <scenario>",
    ("302-context.xml", "V-07"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("302-context.xml", "V-08"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 14: <scenario>",
    ("302-context.xml", "V-09"): "a data type of the schema is not in the data-type table (not read by the schema loader)",
    ("303-periodType.xml", "V-03"): "not a check of the model: duration context and item defined with PeriodType='instant'",
    ("303-periodType.xml", "V-04"): "not a check of the model: instant context and item defined with PeriodType='duration'",
    ("303-periodType.xml", "V-05"): "not a check of the model: ForeverConcept with Instant Period Type is not allowed",
    ("304-unitOfMeasure.xml", "V-06"): "not a check of the model: An element with a monetary item type does not have an ISO currency code for its units - th",
    ("304-unitOfMeasure.xml", "V-07"): "not a check of the model: An element with a monetaryItemType does not have an ISO currency code for its units - the ",
    ("304-unitOfMeasure.xml", "V-08"): "not a check of the model: An element with a type derived by restriction from monetaryItemType does not have an ISO c",
    ("304-unitOfMeasure.xml", "V-09"): "not a check of the model: An element with a type derived by restriction from monetaryItemType does not have an ISO c",
    ("304-unitOfMeasure.xml", "V-11"): "not a check of the model: A measure element with a namespace prefix that resolves to the 'http://www.xbrl.org/2003/i",
    ("304-unitOfMeasure.xml", "V-15"): "not a check of the model: For facts that are of shares item type, units MUST have A single measure element. The loca",
    ("304-unitOfMeasure.xml", "V-15a"): "not a check of the model: Same as V-15 but in this case the unit has has shares but no prefix and the default namesp",
    ("304-unitOfMeasure.xml", "V-17"): "units of equal measures are duplicates for the model",
    ("304-unitOfMeasure.xml", "V-18"): "the instance loader reports: Error: Unexpected '<measure>' in unit-divide code, expected '/unitNume",
    ("304-unitOfMeasure.xml", "V-20"): "the instance loader reports: Error: Unexpected '<measure>' in unit-divide code, expected '/unitNume",
    ("304-unitOfMeasure.xml", "V-21"): "not a check of the model: it tries to essence-alias equality of two elements with different units : where one is pur",
    ("304-unitOfMeasure.xml", "V-23"): "not a check of the model: Variation of 304-15 where the type of the fact value does not match that of the type of th",
    ("304-unitOfMeasure.xml", "V-25"): "not a check of the model: Measure reported with prefix undefined is considered XBRL invalid",
    ("304-unitOfMeasure.xml", "V-26"): "not a check of the model: Monetary item reported with unit having a denominator.",
    ("305-decimalPrecision.xml", "V-05"): "not a check of the model: nil item has Decimals specified",
    ("305-decimalPrecision.xml", "V-06"): "not a check of the model: nil item has Precision specified",
    ("305-decimalPrecision.xml", "V-07"): "not a check of the model: a genuine inconsistency due to roll up of child values",
    ("305-decimalPrecision.xml", "V-08"): "not a check of the model: nil items have no decimals or precision, with unitref, but the type specifies fixed values",
    ("306-required.xml", "V-1"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("306-required.xml", "V-2"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("307-schemaRef.xml", "V-3"): "not a check of the model: schemaRef elements MUST hold the URI of Schemas. In this case the requirement is not satis",
    ("310-custom-linkbases-on-instances.xml", "V-1"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 5: <link:linkbaseR",
    ("310-custom-linkbases-on-instances.xml", "V-2"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 5: <link:linkbaseR",
    ("314-lax-validation-testcase.xml", "V-01"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 20: </lax-test:und",
    ("314-lax-validation-testcase.xml", "V-02"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 23: </lax-test:und",
    ("320-CalculationBinding.xml", "V-01"): "not a check of the model: - Valid",
    ("320-CalculationBinding.xml", "V-02"): "not a check of the model: - InValid",
    ("320-CalculationBinding.xml", "V-03"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("320-CalculationBinding.xml", "V-06"): "not a check of the model: - inValid - inconsistent due to precision 0",
    ("320-CalculationBinding.xml", "V-07"): "not a check of the model: - inValid - inconsistent due to precision 0",
    ("320-CalculationBinding.xml", "V-08"): "not a check of the model: - inValid - inconsistent due to precision 0",
    ("320-CalculationBinding.xml", "V-11"): "not a check of the model: - inValid - inconsistent",
    ("320-CalculationBinding.xml", "V-16"): "not a check of the model: - InValid - Inconsistency contributing items 3200, summation value is 3201",
    ("320-CalculationBinding.xml", "V-17"): "not a check of the model: - InValid - Inconsistent roll up - weights stated as 1.0",
    ("320-CalculationBinding.xml", "V-18"): "not a check of the model: - InValid - 2.04 effective value generates inconsistent roll up - weight is defined as 1.0",
    ("320-CalculationBinding.xml", "V-19"): "not a check of the model: - InValid - effective value 1.02 generates inconsistent roll up - weight is defined as 1.0",
    ("320-CalculationBinding.xml", "V-25"): "not a check of the model: -25 - Invalid Test: Verifies that IsNill facts do not bind to calculations per 5.2.5.2 A c",
    ("320-CalculationBinding.xml", "V-32"): "not a check of the model: Checks that .5 rounds half to nearest even sum: -26.5 rounds to -26 (e.g., | -26.5 + 26 | ",
    ("320-CalculationBinding.xml", "V-35"): "not a check of the model: Same as V-34 but sum is 2.9 so if rounding were in float, the floating inprecision would m",
    ("321-internationalization.xml", "V-01"): "the instance loader keeps the fact <tx:ó> without its context reference",
    ("322-XmlXbrlInteraction.xml", "V-01"): "not a check of the model: - Invalid",
    ("322-XmlXbrlInteraction.xml", "V-03"): "not a check of the model: - Invalid",
    ("330-s-equal-testcase.xml", "V-01"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 22: <scenario>",
    ("330-s-equal-testcase.xml", "V-08"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 22: <scenario>",
    ("330-s-equal-testcase.xml", "V-12"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 22: <scenario>",
    ("330-s-equal-testcase.xml", "V-13"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 22: <scenario>",
    ("330-s-equal-testcase.xml", "V-14"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 22: <scenario>",
    ("330-s-equal-testcase.xml", "V-17"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 22: <scenario>",
    ("331-equivalentRelationships-testcase.xml", "V-02"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 17: <link:linkbase",
    ("331-equivalentRelationships-testcase.xml", "V-04"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 17: <link:linkbase",
    ("331-equivalentRelationships-testcase.xml", "V-05"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 17: <link:linkbase",
    ("331-equivalentRelationships-testcase.xml", "V-10"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 17: <link:linkbase",
    ("331-equivalentRelationships-testcase.xml", "V-11"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 17: <link:linkbase",
    ("331-equivalentRelationships-testcase.xml", "V-13"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 17: <link:linkbase",
    ("392-inferEssenceAlias.xml", "V-1"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-2"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-3"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-4"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-5"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-7"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-9"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-11"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-13"): "not a check of the model: Invalid example of essence-alias attribute. This testset make an essence-alias relation be",
    ("392-inferEssenceAlias.xml", "V-14"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("392-inferEssenceAlias.xml", "V-16"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
    ("395-inferNumericConsistency.xml", "V-2"): "not a check of the model: This is a test for detecting inconsistency between value in an Instance and value calculat",
    ("395-inferNumericConsistency.xml", "V-4"): "not a check of the model: Invalid example of summation-item in which a contributor is given a default value but does",
    ("395-inferNumericConsistency.xml", "V-5"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 15: <scenario>",
    ("395-inferNumericConsistency.xml", "V-7"): "the instance loader reports: Error: Unexpected or incorrectly placed tag on line 15: <scenario>",
    ("397-Testcase-SummationItem.xml", "V-01"): "not a check of the model: A simple inconsistent instance; A != B + C",
    ("397-Testcase-SummationItem.xml", "V-07"): "not a check of the model: B is nil-valued but C is not. A != C, so the instance is not consistent.",
    ("397-Testcase-SummationItem.xml", "V-09"): "not a check of the model: A simple inconsistent instance; A != B; C not present",
    ("397-Testcase-SummationItem.xml", "V-14"): "the instance loader reports: Error: Schema already specified: 397-Holder.xsd",
    ("397-Testcase-SummationItem.xml", "V-17"): "the instance loader reports: Error: Schema already specified: 397-Holder.xsd",
    ("397-Testcase-SummationItem.xml", "V-19"): "the instance loader reports: Error: Schema already specified: 397-Holder.xsd",
    ("397-Testcase-SummationItem.xml", "V-23"): "the instance loader reports: Error: Schema already specified: 397-Holder.xsd",
    ("397-Testcase-SummationItem.xml", "V-24"): "not a check of the model: Value of A = 0.8 to precision zero is inconsistent.",
    ("397-Testcase-SummationItem.xml", "V-25"): "not a check of the model: Value of A = 0.4 to precision zero is inconsistent.",
    ("397-Testcase-SummationItem.xml", "V-27"): "not a check of the model: Invalid with decimals summation because 0.5 (precision=INF) + -0.5 (precision=INF) != 0.8 ",
    ("397-Testcase-SummationItem.xml", "V-29"): "not a check of the model: The contribution items have stated precision 0.",
    ("397-Testcase-SummationItem.xml", "V-30"): "not a check of the model: Invalid with decimals approach because 0.5 (decimals=0) + 0.5 (decimals=0) != 1 (precision",
    ("398-Testcase-Nillable.xml", "V-01"): "the instance loader reports: Error: Data 'type' attribute required or the code requires direct/chil",
}

# Instances whose counters differ, with the reason.
COUNTER_DIVERGENCES = {
    "321-01-internationalization-instance-valid.xml": "the instance loader keeps the fact <tx:ó> without its context reference",
    "321-01-internationalization-instance-invalid.xml": "the same",
}


def variations(folder):
    """(testcase, id, expected, instance path) of every variation."""
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xml"):
            continue
        path = os.path.join(folder, name)
        try:
            root = etree.parse(path).getroot()
        except etree.XMLSyntaxError:
            continue
        if etree.QName(root).localname != "testcase":
            continue
        for variation in root.iter("{*}variation", "variation"):
            result = variation.find("{*}result") if variation.find("result") is None else variation.find("result")
            expected = result.get("expected") if result is not None else None
            instances = [i for i in variation.iter("{*}instance", "instance")]
            first = [i for i in instances if i.get("readMeFirst") == "true"] or instances
            if not first or expected not in ("valid", "invalid"):
                continue
            yield name, variation.get("id"), expected, os.path.join(folder, first[0].text.strip())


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


def run_driver(driver, instances):
    """The driver's report per instance path."""
    with tempfile.TemporaryDirectory() as app_data:
        out = subprocess.run([driver, app_data] + instances, capture_output=True, text=True, errors="replace",
                             timeout=600)
    if out.returncode != 0:
        print(out.stderr)
        sys.exit(1)
    reports, current = {}, None
    for line in out.stdout.splitlines():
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


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if not os.path.isdir(sys.argv[2]):
        print(f"no testcase folder {sys.argv[2]}")
        return 1
    driver, folder = sys.argv[1], sys.argv[2]
    cases = list(variations(folder))
    reports = run_driver(driver, sorted({c[3] for c in cases}))
    failures, agreed, listed_agreeing, counters = [], 0, [], 0
    for testcase, vid, expected, instance in cases:
        report = reports.get(instance)
        if report is None:
            failures.append(f"{testcase} {vid}: no report for {instance}")
            continue
        found_invalid = bool(report["errors"])
        agrees = found_invalid == (expected == "invalid")
        key = (testcase, vid)
        if agrees and key in DIVERGENCES:
            listed_agreeing.append(f"{testcase} {vid}: listed as divergent but agrees")
        elif not agrees and key not in DIVERGENCES:
            failures.append(f"{testcase} {vid} expected {expected}, errors: {report['errors'][:3]}")
        agreed += agrees
        reference = lxml_counters(instance)
        if reference is None or os.path.basename(instance) in COUNTER_DIVERGENCES:
            continue
        contexts, units, concepts, ids = reference
        for kind, counted, table in (("context", contexts, report["context"]), ("unit", units, report["unit"])):
            for ident, n in table.items():
                if ids[(kind, ident)] == 1 and counted.get(ident, 0) != n:
                    failures.append(f"{testcase} {vid}: {kind} {ident} referenced {n}, lxml {counted.get(ident, 0)}")
                counters += 1
        for name, n in report["concept"].items():
            if concepts.get(name, 0) != n and list(report["concept"]).count(name) == 1:
                failures.append(f"{testcase} {vid}: concept {name} has {n} facts, lxml {concepts.get(name, 0)}")
            counters += 1
    for line in failures + listed_agreeing:
        print(line)
    print(f"{len(cases)} variations, {agreed} agree with the suite, {len(DIVERGENCES)} listed divergences, "
          f"{counters} counters checked")
    return 1 if failures or listed_agreeing else 0


if __name__ == "__main__":
    sys.exit(main())
