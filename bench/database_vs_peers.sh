#!/usr/bin/env bash
# The database library against its peers on generated inputs: ODBCFetchAll
# of 100,000 rows x 5 columns against `sqlite3 -csv` on the same database
# (aim: at most 2x), a data table of 100,000 CSV lines against Python's csv
# module (aim: at least as fast), and 1,000,000 lines sorted against
# `LC_ALL=C sort`. Best of five runs each. The driver list is private
# (ODBCSYSINI). Usage: bench/database_vs_peers.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/database_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target database_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
driver=$(ls /usr/lib/*/odbc/libsqlite3odbc.so 2>/dev/null | head -1)
[ -n "$driver" ] || { echo "the SQLite ODBC driver is not installed (tools/install-deps.sh)" >&2; exit 1; }
printf '[SQLite3]\nDriver=%s\n' "$driver" > "$work/odbcinst.ini"
export ODBCSYSINI="$work" ODBCINI="$work/odbc.ini"
: > "$work/odbc.ini"

python3 - "$work" <<'PY'
import random, sqlite3, sys
work = sys.argv[1]
rnd = random.Random(85)
words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot"]
db = sqlite3.connect(work + "/bench.db")
db.execute("CREATE TABLE t(id INTEGER, name TEXT, amount REAL, note TEXT, code TEXT)")
db.executemany("INSERT INTO t VALUES(?,?,?,?,?)",
               ((i, rnd.choice(words), rnd.random() * 1000, "note %d" % rnd.randrange(10**6), "C%05d" % i)
                for i in range(100000)))
db.commit()
with open(work + "/bench.csv", "w", newline="") as f:
    for i in range(100000):
        f.write('%d,%s,"%s, %s",%d.%02d,"say ""%s"""\r\n' % (i, rnd.choice(words), rnd.choice(words),
                rnd.choice(words), rnd.randrange(10**5), i % 100, rnd.choice(words)))
with open(work + "/lines.txt", "w") as f:
    for i in range(1000000):
        f.write("%s %08d %s\n" % (rnd.choice(words), rnd.randrange(10**8), rnd.choice(words)))
PY

best() {  # best wall time in seconds of five runs of a command
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(5):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print("%.4f" % best)
PY
}
ours() {  # best time in seconds of five repetitions of a benchmark
  DATABASE_BENCH_DB="$work/bench.db" DATABASE_BENCH_CSV="$work/bench.csv" DATABASE_BENCH_LINES="$work/lines.txt" \
    "$bench" --benchmark_filter="$1" --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null |
    python3 -c 'import json, sys
runs = [r for r in json.load(sys.stdin)["benchmarks"] if r.get("run_type") == "iteration"]
print("%.4f" % (min(r["real_time"] for r in runs) / 1000))'
}

sqlite=$(best sqlite3 -csv "$work/bench.db" "SELECT * FROM t")
fetch=$(ours BM_odbc_fetch_all)
python_csv=$(best python3 -c 'import csv, sys
with open(sys.argv[1], newline="") as f: print(sum(len(r) for r in csv.reader(f)))' "$work/bench.csv")
table=$(ours BM_data_table_csv)
csort=$(best env LC_ALL=C sort "$work/lines.txt")
sorted=$(ours BM_sort_lines)
python3 - "$sqlite" "$fetch" "$python_csv" "$table" "$csort" "$sorted" <<'PY'
import sys
s, f, p, t, c, o = map(float, sys.argv[1:])
print("ODBCFetchAll 100,000 x 5: %.3f s; sqlite3 -csv %.3f s; ours / peer %.2f (aim <= 2)" % (f, s, f / s))
print("data table, 100,000 CSV lines: %.3f s; Python csv %.3f s; peer / ours %.2f (aim >= 1)" % (t, p, p / t))
print("sort, 1,000,000 lines: %.3f s; LC_ALL=C sort %.3f s; ours / peer %.2f" % (o, c, o / c))
PY
