#!/usr/bin/env bash
# Times the block tool's flush and hanging reflow and its properties over
# 10,000 paragraphs (block_reflow_bench) against python3-lxml making the
# same rewrite of the same document (best of three each), and prints the
# ratios. Usage: bench/block_reflow_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/block_reflow_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target block_reflow_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import lxml.html' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }

peer=$(/usr/bin/python3 - <<'PY'
import time
import lxml.html
from lxml import etree
words = "The quick brown fox jumps over the <b>lazy</b> dog and runs far away into the woods. " * 8
text = "".join("<p>(%d) %s</p>\n\n" % (i, words) for i in range(10000))
def best(run):
    times = []
    for _ in range(3):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return min(times) * 1000
def flush():
    root = lxml.html.fragment_fromstring(text, create_parent="div")
    for p in root.iter("p"):
        p.set("style", "margin-top: 0; margin-bottom: 6pt; margin-left: 0; text-indent: 0; text-align: justify")
    etree.tostring(root)
def hanging():
    root = lxml.html.fragment_fromstring(text, create_parent="div")
    for p in list(root.iter("p")):
        number, _, rest = (p.text or "").partition(" ")
        table = etree.Element("table", cellpadding="0", cellspacing="0", style="width: 100%")
        row = etree.SubElement(table, "tr", style="vertical-align: top; text-align: justify")
        etree.SubElement(row, "td", style="width: 35pt; text-align: right").text = number
        etree.SubElement(row, "td", style="width: 5pt")
        cell = etree.SubElement(row, "td", style="text-align: justify")
        cell.text = rest
        for child in list(p):
            cell.append(child)
        p.getparent().replace(p, table)
    etree.tostring(root)
def background():
    root = lxml.html.fragment_fromstring(text, create_parent="div")
    for p in root.iter("p"):
        p.set("style", "background-color: #EEEEEE")
    etree.tostring(root)
print(best(flush), best(hanging), best(background))
PY
)
ours=$("$bench" --benchmark_format=json --benchmark_repetitions=3 2>/dev/null | /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
# Names carry the fixed iteration count ("BM_ReflowFlush/iterations:2").
runs = {}
# Best of the three repetitions, as for the peer; aggregates are left out.
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("run_type", "iteration") != "iteration":
        continue
    name, ms = b["name"].split("/")[0], b["real_time"] * scale[b["time_unit"]]
    runs[name] = min(ms, runs.get(name, ms))
print(runs["BM_ReflowFlush"], runs["BM_ReflowHanging"], runs["BM_BlockBackgroundFromParameters"])')
read -r peer_flush peer_hang peer_back <<<"$peer"
read -r our_flush our_hang our_back <<<"$ours"
for row in "flush $our_flush $peer_flush" "hanging $our_hang $peer_hang" "properties $our_back $peer_back"; do
  set -- $row
  /usr/bin/python3 -c "import sys; o, p = float('$2'), float('$3'); print('%-10s ours %.1f ms, lxml %.1f ms, %.2fx' % ('$1', o, p, p / o))"
done
