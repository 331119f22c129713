#!/usr/bin/env bash
# One million messages added to the information pane's log model and
# exported as CSV (info_log_bench), against Python's csv.writer writing the
# same rows (type, id, file, location, indent, message) into memory; best of
# three each. Usage: bench/info_log_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/info_log_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target info_log_bench)" >&2; exit 1; }

py_ms=$(python3 -c '
import csv, io, time
best = None
for _ in range(3):
    start = time.perf_counter()
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(["Type", "ID", "File", "Location", "Indent", "Message"])
    for i in range(1000000):
        kind = "Error" if i % 7 == 0 else "Info"
        writer.writerow([kind, "", "/data/filing/part%02d.htm" % (i % 16), "%d:0" % i, 0,
                         "Message %d about field F%d" % (i, i % 100)])
    took = (time.perf_counter() - start) * 1000
    best = took if best is None else min(best, took)
print("%.0f" % best)')

cpp_ms=$("$bench" --benchmark_filter='BM_info_log_add_and_export_csv/1000000' --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = [b for b in json.load(sys.stdin)["benchmarks"] if b.get("run_type") == "iteration"]
print("%.0f" % min(b["real_time"] for b in runs))')

echo "1,000,000 messages added and exported as CSV: ${cpp_ms} ms; Python csv.writer on the same rows: ${py_ms} ms"
python3 -c "print('ratio (Python / ours): %.2fx' % ($py_ms / $cpp_ms))"
