#!/usr/bin/env bash
# Typing into the text edit window against QPlainTextEdit
# (text_view_typing_bench): 10,000 characters into a 100,000-line document,
# each followed by a full repaint (aim <= 1x); best of three, with the time
# per key.
# Usage: bench/text_view_typing_vs_qt.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/text_view_typing_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target text_view_typing_bench)" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
best = {}
for b in runs:
    name = b["name"].split("/")[0]
    best[name] = min(best.get(name, 1e18), b["real_time"])
ours, qt = best["BM_TextViewTyping"], best["BM_QtPlainTextEditTyping"]
print("10,000 keys with repaints: %.0f ms (%.0f us a key); QPlainTextEdit: %.0f ms (%.0f us a key); ours / Qt: %.2fx (aim <= 1)"
      % (ours, ours / 10, qt, qt / 10, ours / qt))'
