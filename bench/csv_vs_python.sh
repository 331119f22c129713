#!/usr/bin/env bash
# Writes a CSV file of about 32 MB (quoted and plain fields, embedded commas,
# doubled quotes and line breaks), times Python's csv module reading it and
# counting fields, then csv_bench reading the same file, and prints the
# ratio; then CSVReadTable reading it into a script table against Python
# reading it into a list of rows. Usage: bench/csv_vs_python.sh [build folder] [file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
file=${2:-$(mktemp --suffix=.csv)}
bench="$build/bench/csv_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target csv_bench)" >&2; exit 1; }

python3 - "$file" <<'PY'
import random, sys
words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"]
rnd = random.Random(42)
rows, size, row = [], 0, 0
while size < 32 << 20:
    a, b = rnd.choice(words), rnd.choice(words)
    n = rnd.randrange(100000)
    note = "first line\nsecond line" if row % 7 == 0 else "plain note"
    line = '%d,%s,"%s, %s and %s","she said ""%s""",%d.%02d,,"%s",2026-12-%02d\r\n' % (
        row, a, a, b, a, b, n, n % 100, note, 1 + row % 28)
    rows.append(line)
    size += len(line)
    row += 1
with open(sys.argv[1], "w", newline="", encoding="latin-1") as f:
    f.write("".join(rows))
PY
bytes=$(stat -c %s "$file")

# Python: best of five runs, file opened and read by csv.reader each time.
read -r py_fields py_seconds < <(python3 -c '
import csv, sys, time
best, fields = None, 0
for _ in range(5):
    start = time.perf_counter()
    with open(sys.argv[1], newline="", encoding="latin-1") as f:
        fields = sum(len(row) for row in csv.reader(f))
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(fields, best)' "$file")

# C++: the file loaded and read field by field; the best of five repetitions,
# as for Python, since a shared machine only ever adds time.
json=$(CSV_BENCH_FILE="$file" "$bench" --benchmark_filter=BM_csv_read_file --benchmark_repetitions=5 \
  --benchmark_format=json 2>/dev/null)
read -r cpp_fields cpp_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
assert all(r["time_unit"] == "ms" for r in runs)
print(int(runs[0]["fields"]), min(r["real_time"] for r in runs))' <<<"$json")

python3 - "$bytes" "$py_fields" "$py_seconds" "$cpp_fields" "$cpp_ms" <<'PY'
import sys
size, py_fields, py_s, cpp_fields, cpp_ms = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
cpp_s = cpp_ms / 1000
print("file: %.1f MB" % (size / 1e6))
print("python csv.reader: %d fields in %.3f s (%.1f MB/s)" % (py_fields, py_s, size / 1e6 / py_s))
print("csvString:         %d fields in %.3f s (%.1f MB/s)" % (cpp_fields, cpp_s, size / 1e6 / cpp_s))
print("ratio python/csvString: %.2f" % (py_s / cpp_s))
if py_fields != cpp_fields:
    print("note: field counts differ")
PY
# CSVReadTable: the same file read into a script table by CadrelBasic (best
# of five inside the script) against csv.reader reading it into a list of
# rows (best of five).
cadrel="$build/Applications/Console/CadrelBasic"
if [ -x "$cadrel" ]; then
  ln -sf "$file" /tmp/cadrel_bench_csv_table.csv
  read -r table_s table_cells < <("$cadrel" bench/scripts/csv_read_table.cx 2>/dev/null | tr -d '\r' | head -1)
  rm -f /tmp/cadrel_bench_csv_table.csv
  read -r rows_cells rows_s < <(python3 -c '
import csv, sys, time
best, cells = None, 0
for _ in range(5):
    start = time.perf_counter()
    with open(sys.argv[1], newline="", encoding="latin-1") as f:
        rows = list(csv.reader(f))
    took = time.perf_counter() - start
    cells = sum(len(row) for row in rows)
    best = took if best is None else min(best, took)
print(cells, best)' "$file")
  python3 -c 'import sys; t, p = float(sys.argv[1]), float(sys.argv[2]); print("CSVReadTable: %s cells in %.3f s; python list of rows: %s cells in %.3f s; ratio CSVReadTable/python: %.2f" % (sys.argv[3], t, sys.argv[4], p, t / p))' \
    "$table_s" "$rows_s" "$table_cells" "$rows_cells"
else
  echo "CSVReadTable: build $cadrel first (cmake --build $build --target CadrelBasic)"
fi
[ -n "${2:-}" ] || rm -f "$file"
