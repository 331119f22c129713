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

/usr/bin/python3 - "$big" <<'PY'
import os, re, sys
pages = sorted(os.path.join(r, f) for r, _, fs in os.walk("/usr/share/doc/python3.11/html") for f in fs if f.endswith(".html"))
out, size = ['<html><head><meta charset="utf-8"><title>All</title></head><body>\n'], 0
while size < 10 * 1024 * 1024:
    for page in pages:
        text = open(page, encoding="utf-8", errors="replace").read()
        body = re.search(r"<body[^>]*>(.*)</body>", text, re.S)
        if body:
            out.append(body.group(1))
            size += len(body.group(1))
        if size >= 10 * 1024 * 1024:
            break
out.append("</body></html>\n")
open(sys.argv[1], "w", encoding="utf-8").write("".join(out))
PY

best_of_three() {
  local best=0
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@" > /dev/null 2>&1 || true
    end=$(date +%s%N)
    local ms=$(( (end - start) / 1000000 ))
    if [ "$best" -eq 0 ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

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
