#!/usr/bin/env bash
# Going to a definition in a 10,000-line script in the IDE's script editor
# (bench/text_view_go_to_bench: the engine checks the whole script, finds
# the name and moves the caret) against universal-ctags listing the same
# file's definitions (ctags -x --languages=C, a whole process, which also
# finds them all). Prints both medians and their ratio.
# Usage: bench/text_view_go_to_vs_ctags.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/text_view_go_to_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target text_view_go_to_bench)" >&2; exit 1; }
command -v ctags >/dev/null || { echo "universal-ctags is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --write-script="$work/script.c"
# ctags finds the definition the editor goes to.
ctags -x --languages=C "$work/script.c" | grep -q '^Last  *function  *9998 ' ||
  { echo "ctags does not list Last where the editor goes" >&2; exit 1; }

runs=30
times=()
for _ in $(seq $runs); do
  start=$(date +%s%N)
  ctags -x --languages=C "$work/script.c" >/dev/null
  times+=($(( $(date +%s%N) - start )))
done
ctags_ms=$(printf '%s\n' "${times[@]}" | sort -n | awk -v n=$runs 'NR == int((n + 1) / 2) { printf "%.2f", $1 / 1e6 }')
editor_ms=$("$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median/ { printf "%.2f", $3 }')
echo "go to definition, 10,000 lines: editor $editor_ms ms, ctags -x $ctags_ms ms (median of $runs runs)"
awk -v e="$editor_ms" -v c="$ctags_ms" 'BEGIN { printf "editor / ctags = %.2f\n", e / c }'
