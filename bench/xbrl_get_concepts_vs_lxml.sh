#!/usr/bin/env bash
# Times XBRLGetConcepts with a three-key filter (a name pattern, the period
# type and the balance) over a generated schema of 20,000 concepts against
# lxml parsing the same schema and selecting with one XPath expression,
# each as a whole process with hyperfine, after checking that both keep the
# same concepts. A script that only loads the schema gives the load's
# share, so the filter's own time is shown too.
# Usage: bench/xbrl_get_concepts_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
basic="$build/Applications/Console/CadrelBasic"
[ -x "$basic" ] || { echo "build $basic first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }
py=/usr/bin/python3
$py -c 'import lxml' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

$py - "$work/big.xsd" <<'PY'
import sys
out = ['<?xml version="1.0" encoding="utf-8"?>\n<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" '
       'xmlns:xbrli="http://www.xbrl.org/2003/instance" xmlns:bg="http://example.com/big" '
       'targetNamespace="http://example.com/big" elementFormDefault="qualified">\n'
       '<xs:import namespace="http://www.xbrl.org/2003/instance" '
       'schemaLocation="http://www.xbrl.org/2003/xbrl-instance-2003-12-31.xsd"/>\n']
kinds = ("Revenue", "Cost", "Asset", "Liability", "Equity")
for n in range(20000):
    name = "%s%d" % (kinds[n % 5], n)
    period = "instant" if n % 3 else "duration"
    balance = ("credit", "debit", None)[n % 3 if n % 7 else 2]
    attr = ' xbrli:balance="%s"' % balance if balance else ""
    out.append('<xs:element id="bg_%s" name="%s" type="xbrli:monetaryItemType" substitutionGroup="xbrli:item" '
               'xbrli:periodType="%s"%s nillable="true"/>\n' % (name, name, period, attr))
out.append("</xs:schema>\n")
open(sys.argv[1], "w").write("".join(out))
PY

filter='  f["name"] = "Revenue*0";
  f["period_type"] = "instant";
  f["balance_type"] = "debit";'
cat > "$work/filter.cx" <<CX
int main() {
  handle h;
  string f[];
  string t[][];
  h = XBRLLoadTaxonomy("$work/big.xsd");
$filter
  t = XBRLGetConcepts(h, f);
  printf("%d\n", ArrayGetAxisDepth(t));
  return 0;
}
CX
cat > "$work/names.cx" <<CX
int main() {
  handle h;
  string f[];
  string t[][];
  int i;
  h = XBRLLoadTaxonomy("$work/big.xsd");
$filter
  t = XBRLGetConcepts(h, f);
  for (i = 0; i < ArrayGetAxisDepth(t); i++) {
    printf("%s\n", t[i]["name"]);
  }
  return 0;
}
CX
cat > "$work/load.cx" <<CX
int main() {
  handle h;
  h = XBRLLoadTaxonomy("$work/big.xsd");
  printf("%d\n", XBRLGetConceptCount(h));
  return 0;
}
CX
cat > "$work/filter.py" <<'PY'
import sys
from lxml import etree
root = etree.parse(sys.argv[1]).getroot()
names = root.xpath(
    "//xs:element[starts-with(@name, 'Revenue') and substring(@name, string-length(@name)) = '0'"
    " and @xbrli:periodType = 'instant' and @xbrli:balance = 'debit']/@name",
    namespaces={"xs": "http://www.w3.org/2001/XMLSchema", "xbrli": "http://www.xbrl.org/2003/instance"})
if len(sys.argv) > 2:
    print("\n".join(sorted(names)))
else:
    print(len(names))
PY

"$basic" "$work/names.cx" | sort > "$work/script.names"
$py "$work/filter.py" "$work/big.xsd" names > "$work/python.names"
cmp -s "$work/script.names" "$work/python.names" || { echo "the script keeps other concepts than lxml" >&2; exit 1; }
[ -s "$work/script.names" ] || { echo "the filter keeps no concept" >&2; exit 1; }

hyperfine -N --warmup 2 --runs 15 --export-json "$work/times.json" \
  -n script "$basic $work/filter.cx" \
  -n load "$basic $work/load.cx" \
  -n lxml "$py $work/filter.py $work/big.xsd" >/dev/null
$py - "$work/times.json" "$(wc -l < "$work/script.names")" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"20,000 concepts, three-key filter keeping {sys.argv[2]}, whole processes, median of 15 runs:")
print(f"  script, load + XBRLGetConcepts {runs['script'] * 1000:8.1f} ms")
print(f"  script, load only              {runs['load'] * 1000:8.1f} ms")
print(f"  XBRLGetConcepts alone          {(runs['script'] - runs['load']) * 1000:8.1f} ms")
print(f"  lxml parse + XPath             {runs['lxml'] * 1000:8.1f} ms")
print(f"  ratio lxml / script            {runs['lxml'] / runs['script']:8.2f}")
PY
