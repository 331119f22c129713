#!/usr/bin/env bash
# Times the HTML clean-up converter (hth_peer clean, stream_to_html with the
# stored defaults) against HTML Tidy (tidy -q), and the tidy conversion with
# line breaks and indentation (hth_peer layout) against tidy -i, on the
# Clorox 10-K filing (2.4 MB) and on a 10 MB page joined from Python's HTML
# manual pages; best of three runs each, with MB/s and the ratio (ours/tidy).
# Usage: bench/hth_vs_tidy.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
peer="$build/FrameWork/Translate/exchange/hth_peer"
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target hth_peer)" >&2; exit 1; }
command -v tidy > /dev/null || { echo "tidy is needed" >&2; exit 1; }
filing=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
big=$(mktemp /tmp/cadrel_hth_bench.XXXXXX.html)
out=$(mktemp /tmp/cadrel_hth_bench_out.XXXXXX.html)
trap 'rm -f "$big" "$out"' EXIT

. bench/joined_manual.sh  # the working folder is the tree's root
joined_manual "$big" 10 '<meta charset="utf-8"><title>All</title>'

for input in "$filing" "$big"; do
  bytes=$(stat -c %s "$input")
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')
  for pair in "clean:-q" "layout:-i"; do
    mode=${pair%%:*} flag=${pair#*:}
    ours=$(best_of_three "$peer" "$mode" "$input" "$out")
    theirs=$(best_of_three tidy -q $flag -o "$out" "$input")
    [ "$ours" -gt 0 ] || ours=1
    [ "$theirs" -gt 0 ] || theirs=1
    printf '%s (%s MB) %s vs tidy %s: ours %d ms (%.1f MB/s), tidy %d ms (%.1f MB/s), ratio %.2f\n' \
      "$(basename "$input")" "$mb" "$mode" "$flag" "$ours" "$(awk -v b="$bytes" -v t="$ours" 'BEGIN{print b/1048576/(t/1000)}')" \
      "$theirs" "$(awk -v b="$bytes" -v t="$theirs" 'BEGIN{print b/1048576/(t/1000)}')" \
      "$(awk -v a="$ours" -v b="$theirs" 'BEGIN{print a/b}')"
  done
done
