#!/usr/bin/env bash
# The text edit window against QPlainTextEdit (text_view_paint_bench): a
# 100 MB, 2,000,000-line file opened to its first paint (aim <= 0.5x), and a
# full 1280 x 1024 paint of a colour-coded code view against a
# QSyntaxHighlighter (aim <= 1x); best of three each. The paint of a file of
# one 16 MB line is printed as it is.
# Usage: bench/text_view_paint_vs_qt.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/text_view_paint_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target text_view_paint_bench)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
best = {}
for b in runs:
    name = b["name"].split("/")[0]
    best[name] = min(best.get(name, 1e18), b["real_time"])
ours, qt = best["BM_TextViewOpenToFirstPaint"], best["BM_QtPlainTextEditOpenToFirstPaint"]
print("open to first paint: %.1f ms; QPlainTextEdit: %.1f ms; ours / Qt: %.2fx (aim <= 0.5)" % (ours, qt, ours / qt))
ours, qt = best["BM_TextViewCodePaint"], best["BM_QtPlainTextEditHighlightedPaint"]
print("code view paint: %.2f ms; QPlainTextEdit + highlighter: %.2f ms; ours / Qt: %.2fx (aim <= 1)" % (ours, qt, ours / qt))
if "BM_TextViewLongLinePaint" in best:
    print("paint of a file of one 16 MB line: %.1f ms" % best["BM_TextViewLongLinePaint"])'
