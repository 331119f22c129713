#!/usr/bin/env bash
# Times XBRLGetFacts with a ten-key filter (fact id, element, prefix,
# concept, context, unit, language, decimals, nil and the context's start
# date) over an instance of 100,000 facts against lxml's iterparse with the
# same filter in Python (fnmatch patterns, the contexts' dates read on the
# way), each as a whole process with hyperfine, after checking that both
# keep the same facts. The script post-processes the instance (which gives
# the facts their contexts' dates); one that only loads and post-processes
# gives that share, so the filter's own time is shown too.
# Usage: bench/xbrl_get_facts_vs_lxml.sh [build folder]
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

# 100,000 facts over 40 contexts (two years, some with a member) and three
# units, numeric and text items, some nil, some in a language.
$py - "$work/big.xml" <<'PY'
import sys
out = ['<?xml version="1.0" encoding="utf-8"?>\n<xbrli:xbrl xmlns:xbrli="http://www.xbrl.org/2003/instance" '
       'xmlns:link="http://www.xbrl.org/2003/linkbase" xmlns:xlink="http://www.w3.org/1999/xlink" '
       'xmlns:iso4217="http://www.xbrl.org/2003/iso4217" xmlns:xbrldi="http://xbrl.org/2006/xbrldi" '
       'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
       'xmlns:us="http://example.com/us" xmlns:ex="http://example.com/ex">\n'
       '<link:schemaRef xlink:type="simple" xlink:href="big.xsd"/>\n']
for c in range(40):
    year = 2021 + c % 2
    member = ('<xbrli:segment><xbrldi:explicitMember dimension="us:RegionAxis">us:R%dMember'
              '</xbrldi:explicitMember></xbrli:segment>' % c) if c % 3 == 0 else ""
    out.append('<xbrli:context id="C%d"><xbrli:entity><xbrli:identifier scheme="http://www.sec.gov/CIK">1'
               '</xbrli:identifier>%s</xbrli:entity><xbrli:period><xbrli:startDate>%d-01-01</xbrli:startDate>'
               '<xbrli:endDate>%d-12-31</xbrli:endDate></xbrli:period></xbrli:context>\n' % (c, member, year, year))
for u in ("USD", "EUR", "shares"):
    measure = "xbrli:shares" if u == "shares" else "iso4217:" + u
    out.append('<xbrli:unit id="%s"><xbrli:measure>%s</xbrli:measure></xbrli:unit>\n' % (u, measure))
for n in range(100000):
    prefix = "us" if n % 4 else "ex"
    context = "C%d" % (n % 40)
    if n % 10 == 9:
        lang = ' xml:lang="en"' if n % 20 == 9 else ""
        out.append('<%s:Note%d id="f%d" contextRef="%s"%s>Text %d</%s:Note%d>\n'
                   % (prefix, n % 50, n, context, lang, n, prefix, n % 50))
    elif n % 97 == 0:
        out.append('<%s:Amount%d id="f%d" contextRef="%s" unitRef="USD" xsi:nil="true"/>\n'
                   % (prefix, n % 50, n, context))
    else:
        unit = ("USD", "EUR", "shares")[n % 3]
        decimals = ("-3", "0", "2")[n % 3]
        out.append('<%s:Amount%d id="f%d" contextRef="%s" unitRef="%s" decimals="%s">%d</%s:Amount%d>\n'
                   % (prefix, n % 50, n, context, unit, decimals, n * 7, prefix, n % 50))
out.append('</xbrli:xbrl>\n')
open(sys.argv[1], "w").write("".join(out))
PY

# The filter: ten keys, every one of them narrowing.
filter='  f["fact_id"] = "f*1";
  f["element"] = "us:Amount*";
  f["prefix"] = "us";
  f["concept"] = "Amount?1";
  f["context_id"] = "C*";
  f["unit_id"] = "USD";
  f["language"] = "";
  f["decimals"] = "-3";
  f["nil"] = "false";
  f["date_a"] = "2022-*";'
cat > "$work/filter.cx" <<CX
int main() {
  handle h;
  string f[];
  string t[][];
  h = XBRLLoad("$work/big.xml");
  XBRLPostProcess(h);
$filter
  t = XBRLGetFacts(h, f);
  printf("%d\n", ArrayGetAxisDepth(t));
  return 0;
}
CX
cat > "$work/ids.cx" <<CX
int main() {
  handle h;
  string f[];
  string t[][];
  int i;
  h = XBRLLoad("$work/big.xml");
  XBRLPostProcess(h);
$filter
  t = XBRLGetFacts(h, f);
  for (i = 0; i < ArrayGetAxisDepth(t); i++) {
    printf("%s\n", t[i]["fact_id"]);
  }
  return 0;
}
CX
cat > "$work/load.cx" <<CX
int main() {
  handle h;
  h = XBRLLoad("$work/big.xml");
  XBRLPostProcess(h);
  printf("%d\n", XBRLGetFactCount(h));
  return 0;
}
CX
cat > "$work/filter.py" <<'PY'
import sys
from fnmatch import fnmatchcase
from lxml import etree
XBRLI = "{http://www.xbrl.org/2003/instance}"
XSI_NIL = "{http://www.w3.org/2001/XMLSchema-instance}nil"
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
dates, kept = {}, []
for _, element in etree.iterparse(sys.argv[1], events=("end",)):
    tag = element.tag
    if tag == XBRLI + "context":
        start = element.find(".//" + XBRLI + "startDate")
        instant = element.find(".//" + XBRLI + "instant")
        dates[element.get("id")] = (start if start is not None else instant).text
        element.clear()
        continue
    context = element.get("contextRef")
    if context is None:
        continue
    name = etree.QName(element)
    prefix = element.prefix or ""
    if (fnmatchcase(element.get("id") or "", "f*1") and fnmatchcase(prefix + ":" + name.localname, "us:Amount*")
            and prefix == "us" and fnmatchcase(name.localname, "Amount?1") and fnmatchcase(context, "C*")
            and (element.get("unitRef") or "") == "USD" and (element.get(LANG) or "") == ""
            and element.get("decimals") == "-3" and element.get(XSI_NIL) != "true"
            and fnmatchcase(dates.get(context, ""), "2022-*")):
        kept.append(element.get("id"))
    element.clear()
if len(sys.argv) > 2:
    print("\n".join(kept))
else:
    print(len(kept))
PY

"$basic" "$work/ids.cx" > "$work/script.ids"
$py "$work/filter.py" "$work/big.xml" ids > "$work/python.ids"
cmp -s "$work/script.ids" "$work/python.ids" || { echo "the script keeps other facts than Python" >&2; exit 1; }
[ -s "$work/script.ids" ] || { echo "the filter keeps no fact" >&2; exit 1; }

hyperfine -N --warmup 2 --runs 15 --export-json "$work/times.json" \
  -n script "$basic $work/filter.cx" \
  -n load "$basic $work/load.cx" \
  -n lxml "$py $work/filter.py $work/big.xml" >/dev/null
$py - "$work/times.json" "$(wc -l < "$work/script.ids")" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
print(f"100,000 facts, ten-key filter keeping {sys.argv[2]}, whole processes, median of 15 runs:")
print(f"  script, all with XBRLGetFacts {runs['script'] * 1000:8.1f} ms")
print(f"  script, load + post-process  {runs['load'] * 1000:8.1f} ms")
print(f"  XBRLGetFacts alone           {(runs['script'] - runs['load']) * 1000:8.1f} ms")
print(f"  lxml iterparse + filter      {runs['lxml'] * 1000:8.1f} ms")
print(f"  ratio lxml / script          {runs['lxml'] / runs['script']:8.2f}")
PY
