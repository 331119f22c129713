#!/usr/bin/env bash
# Times the proofs against their peers and prints both times and the ratio:
# the HTML proof of the Clorox 10-K against `tidy -q` on it, the text proof
# of 50 MB of EDGAR-like text against a sed escaping pipeline, and the page
# totals written into a 100 MB proof against `sed -i` replacing the markers.
# Usage: bench/proof_vs_tidy_sed.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/proof_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target proof_bench)" >&2; exit 1; }
command -v tidy >/dev/null || { echo "tidy is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
html=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
# 50 MB of text: paragraphs, PAGE tags, tables and escapes.
python3 - "$work/text.txt" <<'PY'
import sys
block = "".join(f"Line {i} of the report & its <B>notes</B> <R>revised</R> <F1>\n" for i in range(60))
block += "<TABLE>\n  Assets   1,234   5,678\n</TABLE>\n<PAGE>\n"
with open(sys.argv[1], "w") as out:
    size = 0
    while size < 50 * 1024 * 1024:
        out.write(block)
        size += len(block)
PY
# 100 MB of proof with both markers on every 4 KB.
python3 - "$work/totals.htm" <<'PY'
import sys
chunk = "x" * 4062 + "<!-- PQPRFTP  -->" + "<!-- PQPRFTPC -->"
with open(sys.argv[1], "w") as out:
    for _ in range(100 * 1024 * 1024 // len(chunk)):
        out.write(chunk)
PY
export PROOF_BENCH_HTML="$html" PROOF_BENCH_TEXT="$work/text.txt" PROOF_BENCH_TOTALS="$work/totals.htm"
median() { "$bench" --benchmark_filter="^$1(/.*)?\$" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null | awk -F, -v n="$1" 'index($1, n) && index($1, "_median") {print $3}'; }
time_ms() { local s e; s=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; e=$(date +%s.%N); echo "($e - $s) * 1000" | bc -l; }
best_ms() { local best=""; for _ in 1 2 3; do t=$(time_ms "$@"); if [ -z "$best" ] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi; done; echo "$best"; }

ours=$(median BM_HtmlProof)
theirs=$(best_ms tidy -q -o "$work/tidy.htm" "$html")
printf 'HTML proof of the 10-K: %.1f ms; tidy -q: %.1f ms; ratio %.3f\n' "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"

ours=$(median BM_TextProof)
escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' "$work/text.txt" > "$work/text.out"; }
theirs=$(best_ms escape)
printf 'text proof of 50 MB: %.1f ms; sed escaping: %.1f ms; ratio %.3f\n' "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"

ours=$(median BM_TotalProofPages)
totals() { cp "$work/totals.htm" "$work/sed.htm"; sed -i -e 's/<!-- PQPRFTP  -->/1234<!--      -->/g' \
  -e 's/<!-- PQPRFTPC -->/1234<!--      -->/g' "$work/sed.htm"; }
copy_only() { cp "$work/totals.htm" "$work/sed.htm"; }
theirs=$(echo "$(best_ms totals) - $(best_ms copy_only)" | bc -l)
printf 'page totals in 100 MB: %.1f ms; sed -i: %.1f ms; ratio %.3f\n' "$ours" "$theirs" "$(echo "$ours / $theirs" | bc -l)"
