#!/usr/bin/env bash
# Times a script's VTQMapFile over a generated 20 MB document of 100,000
# VTQ codes (ids of rows, cells and spans, and Set fields in comments)
# against python3-lxml parsing the same file and collecting the same codes
# (ids that begin "vtq_" and Set fields named vtq, read with a regular
# expression); and a script's iXBRLCreateObject of the Clorox 10-K against
# lxml's iterparse collecting its Inline XBRL elements. Both sides report
# the best of five runs inside their process; the code counts must agree.
# Usage: bench/vtq_map_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
basic="$build/Applications/Console/CadrelBasic"
[ -x "$basic" ] || { echo "build $basic first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
py=/usr/bin/python3
$py -c 'import lxml' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 1; }
codes=/tmp/cadrel_bench_vtq_codes.htm
tenk=/tmp/cadrel_bench_vtq_10k.htm
trap 'rm -f "$codes" "$tenk"' EXIT
filing=${CADREL_IXBRL_FILE:-$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm}
cp "$filing" "$tenk"
chmod u+w "$tenk"

# The document: tables of rows whose rows, first cells and spans carry codes,
# a Set field after every table, and text around them.
$py - "$codes" <<'PY'
import random, sys
random.seed(7)
FILLER = ('A note on the line item, as filings carry them: amounts in thousands, except per share data; '
          'see the accompanying notes, which are an integral part of these statements. ') * 2
out = ['<html><head><title>codes</title>\r\n<!-- Field: Set; Name: vtq; ID: vtq_02A_us-gaap-2023 -->\r\n</head><body>\r\n']
count = 1
table = 0
while count < 100000:
    table += 1
    out.append('<table id="vtq_88%X_eus-gaap--Table%d" summary="vtq: t%d">\r\n' % (table % 16, table, table))
    count += 1
    for row in range(40):
        out.append(('<tr id="vtq_40%X_eus-gaap--Line%d_%d_i02BT_pn3d_dc"><td style="padding-left: 10pt; font-family: Times New Roman">'
                   'Line item %d of table %d, with its label text</td>'
                   '<td id="vtq_49E_c20230101__20231231">%d</td><td><span id="vtq_90%X_eus-gaap--Fact%d_c20231231_uUSD">%d,%03d</span>'
                   ' and more text of the cell</td><td id="plain%d">' + FILLER + '</td></tr>\r\n')
                   % (row % 16, table, row, row, table, random.randint(1, 9999), row % 16, row, row, random.randint(0, 999), row))
        count += 3
    out.append('</table>\r\n<!-- Field: Set; Name: vtq; ID: vtq_81%X -->\r\n<p>Notes to the table %d, a paragraph of ordinary text.</p>\r\n' % (table % 16, table))
    count += 1
out.append('</body></html>\r\n')
open(sys.argv[1], 'w', newline='').write(''.join(out))
PY

read -r lxml_ms lxml_count lxml_last < <($py - "$codes" <<'PY'
import re, sys, time
import lxml.html
from lxml import etree
FIELD = re.compile(r'^\s*Field:\s*Set\s*;(.*)$', re.S)
PAIR = re.compile(r'\s*([^:;]+):\s*([^;]*)')
# Without the id table: libxml2 enters every id attribute into a hash of
# its own, and the document's repeated ids make that table take most of a
# parse (about 12 s instead of 0.7 s here).
PARSER = lxml.html.HTMLParser(collect_ids=False)
def scan(path):
    root = lxml.html.parse(path, PARSER).getroot()
    found = []
    for node in root.iter():
        if isinstance(node, etree._Comment):
            m = FIELD.match(node.text or '')
            if not m:
                continue
            params = {k.strip().lower(): v.strip() for k, v in PAIR.findall(m.group(1))}
            if params.get('name', '').lower() == 'vtq' and params.get('id', '').startswith('vtq_'):
                found.append(params['id'])
        elif isinstance(node.tag, str):
            text = node.get('id')
            if text and text.startswith('vtq_'):
                found.append(text)
    return found
best = None
for _ in range(5):
    start = time.perf_counter()
    found = scan(sys.argv[1])
    took = (time.perf_counter() - start) * 1000
    best = took if best is None or took < best else best
print('%.0f %d %d' % (best, len(found), int(found[-1][4:6], 16)))
PY
)
read -r script_ms script_count script_last < <("$basic" bench/scripts/vtq_map_file.cx 2>/dev/null | tr -d '\r' | head -1)
[ "$script_count" = "$lxml_count" ] && [ "$script_last" = "$lxml_last" ] ||
  { echo "the counts differ: script $script_count/$script_last, lxml $lxml_count/$lxml_last" >&2; exit 1; }

read -r lxml_ix_ms lxml_ix_count < <($py - "$tenk" <<'PY'
import sys, time
from lxml import etree
IX = '{http://www.xbrl.org/2013/inlineXBRL}'
best = None
for _ in range(5):
    start = time.perf_counter()
    kept = []
    for _, element in etree.iterparse(sys.argv[1], events=('end',), huge_tree=True):
        tag = element.tag
        if isinstance(tag, str) and tag.startswith(IX):
            kept.append((tag, dict(element.attrib), ''.join(element.itertext())))
    took = (time.perf_counter() - start) * 1000
    best = took if best is None or took < best else best
print('%.0f %d' % (best, len(kept)))
PY
)
read -r script_ix_ms script_ix_count < <("$basic" bench/scripts/ixbrl_create_object.cx 2>/dev/null | tr -d '\r' | head -1)

size=$(stat -c %s "$codes")
echo "VTQMapFile, $((size / 1000000)) MB, $script_count codes: script ${script_ms} ms, lxml ${lxml_ms} ms"
$py -c "print('  script time / lxml time: %.2f' % ($script_ms / $lxml_ms))"
echo "iXBRLCreateObject of the 10-K ($script_ix_count items; lxml kept $lxml_ix_count ix elements): script ${script_ix_ms} ms, lxml ${lxml_ix_ms} ms"
$py -c "print('  script time / lxml time: %.2f' % ($script_ix_ms / $lxml_ix_ms))"
