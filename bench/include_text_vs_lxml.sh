#!/usr/bin/env bash
# Times an Include-Text field taking a 5 MB named area out of its source
# (include_text_bench) against python3-lxml parsing the same file and
# writing out what lies between the area's comments (best of three), and
# prints the ratio. Usage: bench/include_text_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/include_text_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target include_text_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import lxml.html' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ours=$(INCLUDE_BENCH_FOLDER="$folder" "$bench" --benchmark_format=json 2>/dev/null | /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
b = json.load(sys.stdin)["benchmarks"][0]
print(b["real_time"] * scale[b["time_unit"]])')
peer=$(FOLDER="$folder" /usr/bin/python3 - <<'PY'
import os, time
import lxml.html
from lxml import etree
path = os.path.join(os.environ["FOLDER"], "source.htm")
def extract():
    root = lxml.html.parse(path).getroot()
    out, inside = [], False
    for node in root.find("body").iter():
        if isinstance(node, etree._Comment):
            text = node.text.strip()
            if text.startswith("Field: Named-Area; Name: Big"):
                inside = True
            elif text.startswith("Field: /Named-Area"):
                break
            continue
        if inside and node.getparent().tag == "body":
            out.append(etree.tostring(node))
    return b"".join(out)
times = []
for _ in range(3):
    start = time.perf_counter()
    extract()
    times.append(time.perf_counter() - start)
print(min(times) * 1000)
PY
)
/usr/bin/python3 -c "o, p = float('$ours'), float('$peer'); print('named area  ours %.1f ms, lxml %.1f ms, %.2fx' % (o, p, p / o))"
