#!/usr/bin/env bash
# Times load_xbrl of a generated instance of 1,000,000 facts (2,000 contexts,
# 3 units, footnotes) against lxml's iterparse counting the same records,
# and load_taxonomy of the Clorox 2022 10-K's taxonomy (its public imports
# stubbed into a cache, as tools/xbrl_taxonomy_check.py does) against lxml
# parsing the schema and its four linkbases. Prints milliseconds and ratios.
# Usage: bench/xbrl_load_vs_lxml.sh [build folder] [facts]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
facts=${2:-1000000}
bench="$build/bench/xbrl_load_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target xbrl_load_bench)" >&2; exit 1; }
schema=${CADREL_XBRL_SCHEMA:-$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630.xsd}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work/instance.xml" "$facts" <<'PY'
import random, sys
rng = random.Random(7)
facts = int(sys.argv[2])
with open(sys.argv[1], "w") as out:
    out.write('<?xml version="1.0" encoding="utf-8"?>\n<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" '
              'xmlns:link="http://www.xbrl.org/2003/linkbase" xmlns:xlink="http://www.w3.org/1999/xlink" '
              'xmlns:iso4217="http://www.xbrl.org/2003/iso4217" xmlns:us-gaap="http://fasb.org/us-gaap/2022" '
              'xmlns:xbrldi="http://xbrl.org/2006/xbrldi">\n'
              '<link:schemaRef xlink:type="simple" xlink:href="clx-20220630.xsd"/>\n')
    for c in range(2000):
        segment = (f'<xbrli:segment><xbrldi:explicitMember dimension="us-gaap:SegmentAxis">us-gaap:M{c % 40}'
                   '</xbrldi:explicitMember></xbrli:segment>') if c % 2 else ""
        period = ('<xbrli:instant>2022-06-30</xbrli:instant>' if c % 3 else
                  '<xbrli:startDate>2021-07-01</xbrli:startDate><xbrli:endDate>2022-06-30</xbrli:endDate>')
        out.write(f'<xbrli:context id="c{c}"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">'
                  f'0000021076</xbrli:identifier>{segment}</xbrli:entity><xbrli:period>{period}</xbrli:period>'
                  '</xbrli:context>\n')
    out.write('<xbrli:unit id="usd"><xbrli:measure>iso4217:USD</xbrli:measure></xbrli:unit>\n'
              '<xbrli:unit id="shares"><xbrli:measure>xbrli:shares</xbrli:measure></xbrli:unit>\n'
              '<xbrli:unit id="usdPerShare"><xbrli:divide><xbrli:unitNumerator><xbrli:measure>iso4217:USD'
              '</xbrli:measure></xbrli:unitNumerator><xbrli:unitDenominator><xbrli:measure>xbrli:shares'
              '</xbrli:measure></xbrli:unitDenominator></xbrli:divide></xbrli:unit>\n')
    for f in range(facts):
        out.write(f'<us-gaap:Concept{f % 900} contextRef="c{rng.randrange(2000)}" unitRef="usd" decimals="-5" '
                  f'id="f{f}">{rng.randrange(10**9)}</us-gaap:Concept{f % 900}>\n')
    out.write('<link:footnoteLink xlink:type="extended" xlink:role="http://www.xbrl.org/2003/role/link">\n')
    for n in range(100):
        out.write(f'<link:loc xlink:type="locator" xlink:href="#f{n}" xlink:label="l{n}"/>'
                  f'<link:footnote xlink:type="resource" xlink:label="n{n}" xml:lang="en">Note {n}</link:footnote>'
                  f'<link:footnoteArc xlink:type="arc" xlink:arcrole="http://www.xbrl.org/2003/arcrole/fact-footnote" '
                  f'xlink:from="l{n}" xlink:to="n{n}"/>\n')
    out.write('</link:footnoteLink>\n</xbrli:xbrl>\n')
PY
mkdir -p "$work/app"
/usr/bin/python3 - "$schema" "$work/app" <<'PY'
import sys
sys.path.insert(0, "tools")
import xbrl_taxonomy_check as check
expected, linkbases, remote = check.survey(sys.argv[1])
check.seed(sys.argv[2], remote)
PY
CADREL_XBRL_INSTANCE="$work/instance.xml" CADREL_XBRL_SCHEMA="$schema" CADREL_XBRL_APP_DATA="$work/app" \
  http_proxy=http://127.0.0.1:1 https_proxy=http://127.0.0.1:1 \
  "$bench" --benchmark_format=json --benchmark_min_time=0.01 --benchmark_repetitions=3 > "$work/ours.json" 2>/dev/null
/usr/bin/python3 - "$work/instance.xml" "$schema" "$work/ours.json" <<'PY'
import json, os, statistics, sys, time
from lxml import etree
instance, schema, ours_file = sys.argv[1:4]
XBRLI, LINK, XLINK = "{http://www.xbrl.org/2003/instance}", "{http://www.xbrl.org/2003/linkbase}", "{http://www.w3.org/1999/xlink}"

def instance_counts():
    counts = dict(contexts=0, units=0, facts=0, footnotes=0)
    depth = 0
    for event, element in etree.iterparse(instance, events=("start", "end")):
        if event == "start":
            depth += 1
            continue
        depth -= 1
        if depth == 1:
            tag = element.tag
            if tag == XBRLI + "context": counts["contexts"] += 1
            elif tag == XBRLI + "unit": counts["units"] += 1
            elif tag == LINK + "footnoteLink":
                counts["footnotes"] += sum(1 for c in element if c.tag == LINK + "footnote")
            elif tag != LINK + "schemaRef": counts["facts"] += 1
            element.clear()
    return counts

def taxonomy_counts():
    folder = os.path.dirname(schema)
    root = etree.parse(schema).getroot()
    arcs = 0
    for reference in root.iter(LINK + "linkbaseRef"):
        for element in etree.parse(os.path.join(folder, reference.get(XLINK + "href"))).getroot().iter():
            if isinstance(element.tag, str) and element.tag.endswith("Arc"): arcs += 1
    return arcs

def best(fn):
    times = []
    for _ in range(3):
        start = time.perf_counter(); result = fn(); times.append((time.perf_counter() - start) * 1000)
    return min(times), result

ours = {}
for b in json.load(open(ours_file))["benchmarks"]:
    if b.get("run_type") == "aggregate": continue
    ours.setdefault(b["name"].split("/")[0], []).append(b)
def ours_ms(name):
    runs = ours.get(name, [])
    return (min(r["real_time"] for r in runs), runs[0]) if runs else (float("nan"), {})
lx, counts = best(instance_counts)
ms, run = ours_ms("BM_LoadXbrl")
print(f"load_xbrl, {counts['facts']} facts, {counts['contexts']} contexts: ours {ms:.0f} ms "
      f"(facts {run.get('facts', 0):.0f}), lxml iterparse {lx:.0f} ms, ratio lxml/ours {lx / ms:.2f}")
lx, arcs = best(taxonomy_counts)
ms, run = ours_ms("BM_LoadTaxonomy")
print(f"load_taxonomy of {os.path.basename(schema)} ({arcs} arcs): ours {ms:.0f} ms "
      f"(concepts {run.get('concepts', 0):.0f}), lxml parse of schema and linkbases {lx:.0f} ms, "
      f"ratio lxml/ours {lx / ms:.2f}")
PY
