#!/usr/bin/env bash
# Times the CSS pages' round trip over every style attribute of the 10-K
# (css_pages_bench) against tinycss2's parse_declaration_list and serialize
# over the same styles (best of three each), and prints the ratio.
# Usage: bench/css_pages_vs_tinycss2.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/css_pages_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target css_pages_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import tinycss2' 2>/dev/null || { echo "python3-tinycss2 is not installed" >&2; exit 1; }

peer_ms=$(/usr/bin/python3 - <<'PY'
import re, time, tinycss2
html = open("tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", encoding="utf-8").read()
styles = re.findall(r'style="([^"]*)"', html)
best = None
for _ in range(3):
    start = time.perf_counter()
    for s in styles:
        tinycss2.serialize(tinycss2.parse_declaration_list(s))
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
print(f'tinycss2: {peer:.1f} ms, css pages round trip: {ours:.1f} ms, {peer / ours:.1f}x')"
