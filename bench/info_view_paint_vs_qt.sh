#!/usr/bin/env bash
# Painting a screen of a 100,000-line log tab (info_view_paint_bench) against
# QPlainTextEdit rendering the same lines; best of five each.
# Usage: bench/info_view_paint_vs_qt.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/info_view_paint_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target info_view_paint_bench)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
best = {}
for b in runs:
    name = b["name"].split("/")[0]
    best[name] = min(best.get(name, 1e18), b["real_time"])
ours, qt = best["BM_LogViewPaint"], best["BM_QtPlainTextEditRender"]
print("log view paint: %.2f ms; QPlainTextEdit render: %.2f ms; ours / Qt: %.2fx (aim <= 2)" % (ours, qt, ours / qt))'
