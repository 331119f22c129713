#!/usr/bin/env bash
# Times the CIK library's CSV import of 100,000 rows (qvxedgar_cik_library_bench,
# each row's CIK, name, phone and file number checked, entries keyed by CIK
# and file number) against Python's csv module reading the same rows into a
# dict keyed the same way (best of three), and prints the ratio.
# Usage: bench/cik_import_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_cik_library_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_cik_library_bench)" >&2; exit 1; }

peer=$(/usr/bin/python3 - <<'PY'
import csv, io, time
lines = ["CIK,Entry Name,Street 1,City,State,Zip,Contact Phone,File Number,Grouping\r\n"]
for i in range(1, 100001):
    lines.append('%010d,"Company %d, Inc.",%d Main Street,Springfield,IL,62701,202-555-%04d,333-%05d,Group %d\r\n'
                 % (i, i, i % 1000, i % 10000, i % 100000, i % 50))
text = "".join(lines)
times = []
for _ in range(3):
    start = time.perf_counter()
    reader = csv.reader(io.StringIO(text, newline=""))
    header = [h.lower() for h in next(reader)]
    entries = {}
    for row in reader:
        record = dict(zip(header, row))
        entries[(record["cik"], record["file number"])] = record
    times.append(time.perf_counter() - start)
assert len(entries) == 100000
print("%.1f" % (min(times) * 1000))
PY
)
ours=$("$bench" --benchmark_filter=BM_CikImportCsv100k --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
       --benchmark_format=csv 2>/dev/null | awk -F, '/_min"?,|_mean"?,/ {print $4; exit}')
echo "CIK library CSV import, 100,000 rows: ours ${ours} ms, Python csv ${peer} ms, ratio $(awk -v a="$peer" -v b="$ours" 'BEGIN {printf "%.1f", a / b}')x"
