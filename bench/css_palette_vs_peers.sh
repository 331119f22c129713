#!/usr/bin/env bash
# Times loading 12 concatenated copies of Bootstrap 5's bootstrap.css:
# Python's tinycss2 (parse_stylesheet, then parse_declaration_list of every
# rule), css-tree (parse, then lexer.matchDeclaration of every declaration)
# and css_palette_bench (load_palette_css: rules, selectors, validated
# declarations), and prints MB/s and the ratios.
# Usage: bench/css_palette_vs_peers.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/css_palette_bench"
sheet=/usr/share/javascript/bootstrap5/css/bootstrap.css
copies=12
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target css_palette_bench)" >&2; exit 1; }
[ -f "$sheet" ] || { echo "libjs-bootstrap5 is not installed" >&2; exit 1; }
py=python3
$py -c 'import tinycss2' 2>/dev/null || py=/usr/bin/python3
$py -c 'import tinycss2' 2>/dev/null || { echo "python3-tinycss2 is not installed" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs
file=$(mktemp --suffix=.css)
trap 'rm -f "$file"' EXIT
for _ in $(seq $copies); do cat "$sheet"; done > "$file"
bytes=$(stat -c %s "$file")

tinycss2_seconds=$($py - "$file" <<'PY'
import sys, time, tinycss2
text = open(sys.argv[1], encoding="utf-8").read()
best = None
for _ in range(3):
    start = time.perf_counter()
    for rule in tinycss2.parse_stylesheet(text, skip_comments=True, skip_whitespace=True):
        if rule.type == "qualified-rule":
            tinycss2.parse_declaration_list(rule.content, skip_comments=True, skip_whitespace=True)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
)

css_tree_seconds=$(node - "$file" <<'JS'
const fs = require('fs');
const csstree = require('css-tree');
const text = fs.readFileSync(process.argv[2], 'utf8');
let best = Infinity;
for (let run = 0; run < 3; ++run) {
  const start = process.hrtime.bigint();
  const ast = csstree.parse(text);
  csstree.walk(ast, { visit: 'Declaration', enter(node) { csstree.lexer.matchDeclaration(node); } });
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
}
console.log(best);
JS
)

json=$(CSS_PALETTE_BENCH_FILE="$sheet" CSS_PALETTE_BENCH_COPIES=$copies "$bench" --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null)
python3 - "$bytes" "$tinycss2_seconds" "$css_tree_seconds" <<PY
import json, sys
size, tiny, tree = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
runs = [r for r in json.loads('''$json''')["benchmarks"] if r.get("run_type") == "iteration"]
ours = min(r["real_time"] for r in runs) / 1000
mb = size / 1e6
print("sheet: %.1f MB (%d copies of bootstrap.css)" % (mb, $copies))
print("tinycss2 parse + declaration lists: %.3f s (%.2f MB/s)" % (tiny, mb / tiny))
print("css-tree parse + matchDeclaration:  %.3f s (%.2f MB/s)" % (tree, mb / tree))
print("load_palette_css:                   %.3f s (%.2f MB/s)" % (ours, mb / ours))
print("ratio against tinycss2: %.1fx, against css-tree: %.1fx" % (tiny / ours, tree / ours))
PY
