#!/usr/bin/env bash
# Times the style palette dialog's work on a 10,000-rule sheet
# (css_style_palette_bench: the sheet loaded into the palette tool and every
# row of the rules page made) against tinycss2 on the same sheet
# (parse_stylesheet, then each rule's selector serialized and its
# declaration list parsed and serialized), best of three each, and prints
# the ratio.
# Usage: bench/css_style_palette_vs_tinycss2.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/css_style_palette_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target css_style_palette_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import tinycss2' 2>/dev/null || { echo "python3-tinycss2 is not installed" >&2; exit 1; }

peer_ms=$(/usr/bin/python3 - <<'PY'
import time, tinycss2
declarations = [
    "color: #333333; margin: 0 auto; padding-left: 4px",
    "font-family: Georgia, serif; font-size: 12pt; font-weight: bold",
    "border-top: 1px solid #cccccc; background-color: #f8f8f8",
    "text-align: center; line-height: 1.4em; white-space: nowrap",
]
parts = []
for i in range(10000):
    n = str(i)
    selector = ["div.c" + n, "ul.list" + n + " > li", "h1.t" + n + ", h2.t" + n, "#id" + n + " a:hover"][i % 4]
    parts.append(selector + " { " + declarations[i % 4] + " }\n")
sheet = "".join(parts)
best = None
for _ in range(3):
    start = time.perf_counter()
    rows = 0
    for rule in tinycss2.parse_stylesheet(sheet, skip_whitespace=True, skip_comments=True):
        if rule.type != "qualified-rule":
            continue
        selector = tinycss2.serialize(rule.prelude).strip()
        items = tinycss2.parse_declaration_list(rule.content, skip_whitespace=True, skip_comments=True)
        rows += len(selector) + len(tinycss2.serialize(items))
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best * 1000)
PY
)
our_ms=$("$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null | /usr/bin/python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print(min(b["real_time"] for b in runs))')
/usr/bin/python3 -c "
peer, ours = float('$peer_ms'), float('$our_ms')
print(f'tinycss2: {peer:.1f} ms, style palette rows: {ours:.1f} ms, {peer / ours:.1f}x')"
