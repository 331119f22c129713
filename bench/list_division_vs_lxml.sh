#!/usr/bin/env bash
# Times a nested list of 10,000 items turned into paragraphs and 10,000
# paragraphs wrapped in one division (list_division_bench) against
# python3-lxml making the same paragraphs and the same division (best of
# three each), and prints the ratios.
# Usage: bench/list_division_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/list_division_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target list_division_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import lxml.html' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }

peer=$(/usr/bin/python3 - <<'PY'
import copy
import time
import lxml.html
from lxml import etree
inner = "".join("<li>Inner item %d of the list</li>\n" % j for j in range(9))
lists = "<body>\n<ol>\n" + "".join(
    "<li>Outer item %d with <b>some</b> words\n<ul>\n%s</ul>\n</li>\n" % (i, inner) for i in range(1000)) + "</ol>\n</body>\n"
paragraphs = "<body>\n" + "".join(
    "<p>(%d) The quick brown fox jumps over the <b>lazy</b> dog.</p>\n" % i for i in range(10000)) + "</body>\n"
def best(run):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times) * 1000
def to_paragraphs():
    root = lxml.html.document_fromstring(lists)
    body = root.find("body")
    top = body.find("ol")
    made = []
    def walk(container, depth):
        number = 1
        for item in container.findall("li"):
            mark = "%d." % number if container.tag == "ol" else "\u25cf"
            number += 1
            p = etree.Element("p", style="margin-left: %dpx; text-indent: -20px; margin-top: 0pt; margin-bottom: 0pt" % (40 * depth))
            p.text = mark + "\xa0\xa0" + (item.text or "").strip()
            nested = []
            for child in item:
                if child.tag in ("ol", "ul"):
                    nested.append(child)
                else:
                    p.append(copy.deepcopy(child))
            made.append(p)
            for child in nested:
                walk(child, depth + 1)
    walk(top, 1)
    at = body.index(top)
    body.remove(top)
    for offset, p in enumerate(made):
        body.insert(at + offset, p)
    etree.tostring(root)
def wrap():
    root = lxml.html.document_fromstring(paragraphs)
    body = root.find("body")
    division = etree.Element("div")
    for p in list(body):
        division.append(p)
    body.append(division)
    etree.tostring(root)
print(best(to_paragraphs), best(wrap))
PY
)
ours=$("$bench" --benchmark_format=json 2>/dev/null | /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = {b["name"].split("/")[0]: b["real_time"] * scale[b["time_unit"]] for b in json.load(sys.stdin)["benchmarks"]}
print(runs["BM_NestedListToParagraphs"], runs["BM_WrapParagraphsInADivision"])')
read -r peer_list peer_wrap <<<"$peer"
read -r our_list our_wrap <<<"$ours"
for row in "list $our_list $peer_list" "division $our_wrap $peer_wrap"; do
  set -- $row
  /usr/bin/python3 -c "import sys; o, p = float('$2'), float('$3'); print('%-10s ours %.1f ms, lxml %.1f ms, %.2fx' % ('$1', o, p, p / o))"
done
