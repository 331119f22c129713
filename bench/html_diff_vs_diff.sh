#!/usr/bin/env bash
# Times html_diff on a 2 MB HTML pair (html_diff_bench) against
# `diff --minimal` on the same word lists written one word a line, checks
# that both find the same number of changed words, and prints the ratio.
# Usage: bench/html_diff_vs_diff.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/html_diff_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target html_diff_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ours_distance=$("$bench" --words="$work/words" | sed -n 's/^distance //p')
start=$(date +%s%N)
diff --minimal "$work/words.base" "$work/words.revised" > "$work/diff.out" || true
peer_ms=$(( ($(date +%s%N) - start) / 1000000 ))
peer_distance=$(grep -c '^[<>]' "$work/diff.out" || true)
ours_ms=$("$bench" --benchmark_filter='BM_Compare$' --benchmark_format=csv 2>/dev/null |
          awk -F, '/BM_Compare/ { printf "%d", $3 }')
echo "html_diff: ${ours_ms} ms, distance ${ours_distance}"
echo "diff --minimal: ${peer_ms} ms, distance ${peer_distance}"
[ "$ours_distance" = "$peer_distance" ] || { echo "distances differ" >&2; exit 1; }
awk -v a="$peer_ms" -v b="$ours_ms" 'BEGIN { if (b > 0) printf "ratio (diff / html_diff): %.2f\n", a / b }'
