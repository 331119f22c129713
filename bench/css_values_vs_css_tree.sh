#!/usr/bin/env bash
# Times css-tree's lexer.matchDeclaration over the declarations of 12 copies
# of bootstrap.css (Debian node-css-tree and libjs-bootstrap5), then
# sgml_css_values_bench validating and storing the same declarations, and
# prints both rates and their ratio.
# Usage: bench/css_values_vs_css_tree.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/sgml_css_values_bench"
sheet=/usr/share/javascript/bootstrap5/css/bootstrap.css
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target sgml_css_values_bench)" >&2; exit 1; }
[ -f "$sheet" ] || { echo "libjs-bootstrap5 is not installed" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs
file=$(mktemp --suffix=.tsv)
trap 'rm -f "$file"' EXIT
node tools/css_tree_declarations.js "$sheet" > "$file"

# css-tree: best of three runs.
best=""
for _ in 1 2 3; do
  read -r count seconds < <(node tools/css_tree_declarations.js "$sheet" --time 12)
  best=$(python3 -c "import sys; a, b = sys.argv[1:]; print(b if not a else min(float(a), float(b)))" "$best" "$seconds")
done

json=$(CSS_VALUES_BENCH_FILE="$file" CSS_VALUES_BENCH_COPIES=12 "$bench" --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null)
python3 - "$count" "$best" <<PY
import json, sys
count, seconds = int(sys.argv[1]), float(sys.argv[2])
runs = [r for r in json.loads('''$json''')["benchmarks"] if r.get("run_type") == "iteration"]
ours_n = int(runs[0]["declarations"])
ours_s = min(r["real_time"] for r in runs) / 1000
print("css-tree matchDeclaration: %d declarations in %.3f s (%.0f a second)" % (count, seconds, count / seconds))
print("css_validate::validate_value: %d declarations in %.3f s (%.0f a second)" % (ours_n, ours_s, ours_n / ours_s))
print("ratio: %.1fx" % ((ours_n / ours_s) / (count / seconds)))
PY
