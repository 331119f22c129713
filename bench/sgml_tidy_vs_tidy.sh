#!/usr/bin/env bash
# Times the HTML tidy (sgml_tidy_peer with code breaks, line endings, wrap,
# rewritten tags and repaired characters) against HTML Tidy (tidy -q), or
# with "xhtml" the XHTML conversion (sgml_xhtml_peer with code breaks, line
# endings and wrap under the XHTML header) against tidy -q -asxhtml, on the
# Clorox 10-K filing and on a 50 MB page made of Python's HTML manual pages,
# best of three runs each, and prints the times, MB/s and the ratio.
# Usage: bench/sgml_tidy_vs_tidy.sh [build folder] [tidy|xhtml]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mode=${2:-tidy}
if [ "$mode" = xhtml ]; then
  peer="$build/FrameWork/SGML/structure/sgml_xhtml_peer" options=7 peer_tidy=(tidy -q -asxhtml)
else
  peer="$build/FrameWork/SGML/structure/sgml_tidy_peer" options=C7 peer_tidy=(tidy -q)
fi
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target $(basename "$peer"))" >&2; exit 1; }
command -v tidy > /dev/null || { echo "tidy is needed" >&2; exit 1; }
filing=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
big=$(mktemp /tmp/cadrel_tidy_bench.XXXXXX.html)
trap 'rm -f "$big"' EXIT

# 50 MB: the bodies of the manual's pages, one after another, in one page.
. bench/joined_manual.sh  # the working folder is the tree's root
joined_manual "$big" 50

for input in "$filing" "$big"; do
  bytes=$(stat -c %s "$input")
  ours=$(best_of_three "$peer" "$options" "$input")
  theirs=$(best_of_three "${peer_tidy[@]}" "$input")
  mb=$(awk -v b="$bytes" 'BEGIN { printf "%.1f", b / 1048576 }')
  printf '%s (%s MB): ours %d ms (%.1f MB/s), %s %d ms (%.1f MB/s), ratio %.2f\n' "$(basename "$input")" "$mb" \
    "$ours" "$(awk -v b="$bytes" -v t="$ours" 'BEGIN { print b / 1048576 / (t / 1000) }')" "${peer_tidy[*]}" \
    "$theirs" "$(awk -v b="$bytes" -v t="$theirs" 'BEGIN { print b / 1048576 / (t / 1000) }')" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a / b }')"
done
