#!/usr/bin/env bash
# Times AutoFormat Text Table against `column -t` on the same table of 5,000
# rows (reformat_table_bench --write-input makes it): `column -t` (best of
# three, the C locale, output to a file) against the benchmark's best of
# three (the file read into a document, the table cut, laid out and written
# back in one edit). Prints both times, the ratio and whether the aim holds
# (AutoFormat Text Table no slower than column -t).
# Usage: bench/reformat_table_vs_column.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/reformat_table_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target reformat_table_bench)" >&2; exit 1; }
command -v column >/dev/null || { echo "column is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-input "$work/input.txt"

column_s=$(python3 - "$work/input.txt" "$work/column.txt" <<'PY'
import os, subprocess, sys, time
source, target = sys.argv[1], sys.argv[2]
env = dict(os.environ, LC_ALL="C")
best = None
for _ in range(3):
    with open(source, "rb") as given, open(target, "wb") as written:
        start = time.perf_counter()
        done = subprocess.run(["column", "-t"], stdin=given, stdout=written, env=env)
        took = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"column failed ({done.returncode})")
    best = took if best is None else min(best, took)
print(f"{best:.4f}")
PY
)

json=$("$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
table_s=$(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print("%.4f" % (min(r["real_time"] for r in runs) / 1000))' <<<"$json")

python3 - "$work/input.txt" "$column_s" "$table_s" <<'PY'
import os, sys
name, column_s, table_s = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
rows = sum(1 for _ in open(name, "rb"))
print(f"input: {rows} rows, {os.path.getsize(name)} bytes")
print(f"column -t:             {column_s:.4f} s")
print(f"AutoFormat Text Table: {table_s:.4f} s ({table_s / column_s:.2f} x column -t)")
print("aim (no slower than column -t):", "held" if table_s <= column_s else "missed")
PY
