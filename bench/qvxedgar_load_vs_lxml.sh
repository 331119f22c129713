#!/usr/bin/env bash
# Times loading the Clorox 2022 10-K submission XML (qvxedgar_load_bench: a
# whole load_eis_file, every document decoded and written beside the file)
# against python3-lxml: etree.parse of the same file, then each document's
# contents Base64-decoded and written to a file of its name (no syncs on
# either side past the one our load makes at its end). The decoded files
# must equal the originals. Prints the best wall times, MB/s and the ratio,
# then the processor times alone.
# Usage: bench/qvxedgar_load_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_load_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_load_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours=$(LOAD_BENCH_OUT="$work" "$bench" --benchmark_format=csv --benchmark_min_time=2 2>/dev/null | grep '^"BM_')
our_ms=$(echo "$ours" | cut -d, -f3)
our_cpu=$(echo "$ours" | cut -d, -f4)
for f in "$work"/read/clx-*; do
  cmp -s "$f" "tests/data/ixbrl/clorox-2022-10-K/$(basename "$f")" || { echo "our $(basename "$f") differs" >&2; exit 1; }
done

mkdir -p "$work/peer"
peer=$(/usr/bin/python3 - "$work/clorox-10-K.xml" "$work/peer" "$PWD/tests/data/ixbrl/clorox-2022-10-K" <<'PY'
import base64, os, sys, time
from lxml import etree

source, out, originals = sys.argv[1], sys.argv[2], sys.argv[3]
COM = "{http://www.sec.gov/edgar/common}"

def load():
    tree = etree.parse(source)
    for document in tree.iter(COM + "document"):
        name = document.findtext(COM + "conformedName")
        data = base64.b64decode("".join(document.findtext(COM + "contents").split()))
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

best = best_cpu = 1e9
for _ in range(10):
    t, c = time.perf_counter(), time.process_time()
    load()
    best = min(best, time.perf_counter() - t)
    best_cpu = min(best_cpu, time.process_time() - c)
same = all(open(os.path.join(out, n), "rb").read() == open(os.path.join(originals, n), "rb").read()
           for n in os.listdir(out))
print(best * 1000, best_cpu * 1000, os.path.getsize(source), int(same))
PY
)
read -r py_ms py_cpu size same <<<"$peer"
[ "$same" = 1 ] || { echo "the Python decoding differs from the originals" >&2; exit 1; }
awk -v o="$our_ms" -v p="$py_ms" -v oc="$our_cpu" -v pc="$py_cpu" -v n="$size" 'BEGIN {
  mb = n / 1048576
  printf "load the 10-K .xml (%d bytes): ours %.1f ms (%.0f MB/s), python3-lxml + base64 %.1f ms (%.0f MB/s), %.2fx\n", n, o, mb * 1000 / o, p, mb * 1000 / p, p / o
  printf "processor time alone: ours %.1f ms, Python %.1f ms, %.2fx\n", oc, pc, pc / oc
}'
