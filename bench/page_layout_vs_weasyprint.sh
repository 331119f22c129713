#!/usr/bin/env bash
# Times a full compose of the page layout (bench/page_layout_bench, which
# also lays the same documents out with Qt's QTextDocument) against
# weasyprint's render() (its Python API, Debian's weasyprint) on the same
# inputs at 600 px: the Clorox 10-K filing (2.4 MB) and a page joined from
# Python's HTML manual (1 MB by default); best of three renders, with the
# ratios.
# Usage: bench/page_layout_vs_weasyprint.sh [build folder] [manual megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-1}
bench="$build/bench/page_layout_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target page_layout_bench)" >&2; exit 1; }
/usr/bin/python3 -c "import weasyprint" 2> /dev/null || { echo "weasyprint is needed (apt-get install weasyprint)" >&2; exit 1; }
filing=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
manual=$(mktemp /tmp/cadrel_page_layout_bench.XXXXXX.html)
results=$(mktemp /tmp/cadrel_page_layout_bench.XXXXXX.json)
trap 'rm -f "$manual" "$results"' EXIT

. bench/joined_manual.sh  # the working folder is the tree's root
joined_manual "$manual" "$megabytes" '<meta charset="utf-8"><title>All</title>'

PAGE_LAYOUT_BENCH_MANUAL=$manual QT_QPA_PLATFORM=offscreen "$bench" \
  --benchmark_format=json --benchmark_out="$results" --benchmark_out_format=json > /dev/null 2>&1

/usr/bin/python3 - "$results" "$filing" "$manual" <<'PY'
import json, sys, time
from weasyprint import CSS, HTML
results, filing, manual = sys.argv[1:4]
ours = {b["name"].split("/")[0]: b["real_time"] for b in json.load(open(results))["benchmarks"]}
page = CSS(string="@page { size: 600px 30000px; margin: 0 } html, body { margin: 0 }")
for label, path, mine, qt in (("10-K", filing, "BM_ComposeTenK", "BM_QTextDocumentTenK"),
                              ("joined manual", manual, "BM_ComposeJoinedManual", "BM_QTextDocumentJoinedManual")):
    best = None
    for _ in range(3):
        started = time.perf_counter()
        HTML(filename=path).render(stylesheets=[page])
        took = (time.perf_counter() - started) * 1000
        best = took if best is None else min(best, took)
    size = len(open(path, "rb").read()) / 1048576
    print(f"{label} ({size:.1f} MB): ours {ours[mine]:.0f} ms, QTextDocument {ours[qt]:.0f} ms, "
          f"weasyprint render() {best:.0f} ms; weasyprint / ours {best / ours[mine]:.1f}, "
          f"QTextDocument / ours {ours[qt] / ours[mine]:.2f}")
PY
