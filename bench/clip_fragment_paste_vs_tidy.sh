#!/usr/bin/env bash
# Times the paste of a 1 MB HTML fragment from the clipboard into an HTML
# document (clip_fragment_paste_bench) against tidy reading and writing the
# same code as a page (tidy -q, best of three), and prints the ratio.
# Usage: bench/clip_fragment_paste_vs_tidy.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/clip_fragment_paste_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target clip_fragment_paste_bench)" >&2; exit 1; }
command -v tidy >/dev/null || { echo "tidy is not installed" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ours=$(CLIP_FRAGMENT_BENCH_WRITE="$work/fragment.htm" "$bench" --benchmark_format=csv 2>/dev/null |
       awk -F, '/BM_FragmentPaste1MB/ {print $3}')
best=""
for _ in 1 2 3; do
  start=$(date +%s%N)
  tidy -q --show-warnings no --force-output yes "$work/fragment.htm" > "$work/tidy.htm" 2>/dev/null || true
  ms=$(( ($(date +%s%N) - start) / 1000000 ))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "fragment paste, $(wc -c < "$work/fragment.htm") bytes: paste ${ours} ms, tidy ${best} ms"
awk -v a="$ours" -v b="$best" 'BEGIN { if (b > 0) printf "ratio (paste / tidy): %.2fx\n", a / b }'
