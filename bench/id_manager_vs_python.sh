#!/usr/bin/env bash
# Times a Python html.parser script that collects every ID and NAME (NAME of
# META left out) and finds the duplicates, on the Clorox 10-K and on the
# generated document of 100,000 IDs of id_manager_bench, then the ID
# manager's scan and duplicate marking on the same bytes, and prints both
# times and their ratios.
# Usage: bench/id_manager_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/id_manager_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target id_manager_bench)" >&2; exit 1; }
py=/usr/bin/python3
filing=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
many=$(mktemp /tmp/cadrel_ids_bench.XXXXXX.html)
trap 'rm -f "$many"' EXIT

# The same generated document as the benchmark's own.
$py - "$many" <<'PY'
import sys
out = ["<html><body>\n"]
for i in range(100000):
    out.append('<p id="p%d">Item <a name="n%d">%d</a></p>\n' % (i - 5 if i % 10 == 9 else i, i, i))
out.append("</body></html>\n")
open(sys.argv[1], "w").write("".join(out))
PY

peer_time() {
  $py - "$1" <<'PY'
import sys, time
from html.parser import HTMLParser

class Names(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.names = []
    def handle_starttag(self, tag, attrs):
        for key, value in attrs:
            if key == "id" or (key == "name" and tag != "meta"):
                self.names.append((value or "", key))
    handle_startendtag = handle_starttag

data = open(sys.argv[1], encoding="utf-8", errors="replace").read()
best = None
for _ in range(3):
    start = time.perf_counter()
    parser = Names()
    parser.feed(data)
    parser.close()
    seen = {}
    for name, _ in parser.names:
        seen[name] = seen.get(name, 0) + 1
    duplicates = sum(1 for name, _ in parser.names if seen[name] > 1)
    took = time.perf_counter() - start
    best = took if best is None or took < best else best
print("%.1f %d %d" % (best * 1000, len(parser.names), duplicates))
PY
}

ours=$("$bench" --benchmark_format=csv --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
       awk -F, '/_median"/ { gsub(/"/, "", $1); print $1, $3 }')
for input in filing many; do
  file=$filing; name=BM_id_manager_scan_filing_median; label="Clorox 10-K"
  if [ $input = many ]; then file=$many; name=BM_id_manager_scan_100k_median; label="100,000 IDs"; fi
  read -r peer_ms peer_names peer_duplicates <<<"$(peer_time "$file")"
  our_ms=$(awk -v n=$name '$1 == n { printf "%.1f", $2 }' <<<"$ours")
  ratio=$(awk -v a="$peer_ms" -v b="$our_ms" 'BEGIN { printf "%.2f", a / b }')
  echo "$label: html.parser $peer_ms ms ($peer_names names, $peer_duplicates duplicates); ID manager $our_ms ms; html.parser takes ${ratio} times as long"
done
