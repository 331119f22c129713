#!/usr/bin/env bash
# Times bold over 10,000 paragraphs and the 10-K's anchor map
# (inline_links_bench) against python3-lxml wrapping the same paragraphs'
# text in B and taking the filing's //@id and //a/@name by XPath (parse
# included, best of three), and prints the ratios.
# Usage: bench/inline_links_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/inline_links_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target inline_links_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import lxml.html' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }

peer=$(/usr/bin/python3 - <<'PY'
import time
import lxml.html
from lxml import etree
words = "The quick brown fox jumps over the <i>lazy</i> dog and runs into the woods. " * 2
text = "".join("<p>(%d) %s</p>\n" % (i, words) for i in range(10000))
def best(run):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times) * 1000
def bold():
    root = lxml.html.fragment_fromstring(text, create_parent="div")
    for p in root.iter("p"):
        b = etree.Element("b")
        b.text, p.text = p.text, None
        for child in list(p):
            b.append(child)
        p.append(b)
    etree.tostring(root)
def anchors():
    tree = etree.parse("tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", etree.XMLParser(huge_tree=True))
    tree.xpath("//@id | //*[local-name()='a']/@name")
print(best(bold), best(anchors))
PY
)
ours=$("$bench" --benchmark_format=json --benchmark_repetitions=3 2>/dev/null | /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = {}
# Best of the three repetitions, as for the peer; aggregates are left out.
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type", "iteration") != "iteration":
        continue
    name, ms = b["name"].split("/")[0], b["real_time"] * scale[b["time_unit"]]
    runs[name] = min(ms, runs.get(name, ms))
print(runs["BM_BoldAcross10000Blocks"], runs["BM_AnchorMapOf10K"])')
read -r peer_bold peer_anchors <<<"$peer"
read -r our_bold our_anchors <<<"$ours"
for row in "bold $our_bold $peer_bold" "anchors $our_anchors $peer_anchors"; do
  set -- $row
  /usr/bin/python3 -c "import sys; o, p = float('$2'), float('$3'); print('%-8s ours %.1f ms, lxml %.1f ms, %.2fx' % ('$1', o, p, p / o))"
done
