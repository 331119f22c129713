#!/usr/bin/env bash
# Times the series and class library's CSV import of 50,000 classes in 500
# trusts (qvxedgar_sc_library_bench: one row per class, every value but the
# ticker checked, trusts keyed by name, series by ID and trust, classes by
# ID and series, a row's trust or series dropped when it repeats the
# current one) against Python's csv module reading the same rows into dicts
# under the same rules (best of three), and prints the ratio.
# Usage: bench/sc_import_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_sc_library_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_sc_library_bench)" >&2; exit 1; }

peer=$(/usr/bin/python3 - <<'PY'
import csv, io, time
lines = ["Trust CIK,Trust Name,Series ID,Series Name,Class ID,Class Name,Ticker\r\n"]
series = klass = 0
for t in range(1, 501):
    for s in range(10):
        series += 1
        for c in range(10):
            klass += 1
            lines.append("%d,Trust %d,S%09d,Series %d,C%09d,Class %d,T%05d\r\n" % (t, t, series, series, klass, klass, klass))
text = "".join(lines)
times = []
for _ in range(3):
    start = time.perf_counter()
    reader = csv.reader(io.StringIO(text, newline=""))
    header = [h.lower() for h in next(reader)]
    trusts, series_d, classes = {}, {}, {}
    cur_t = cur_s = None
    for row in reader:
        r = dict(zip(header, row))
        name = r["trust name"]
        if name and not (cur_t and cur_t.lower() == name.lower()):
            trusts[name] = {"name": name, "cik": r["trust cik"].zfill(10)}
            cur_t = name
        sid = r["series id"]
        if sid.startswith("S") and cur_t is not None:
            sname = r["series name"]
            if not (cur_s and series_d[cur_s]["name"].lower() == sname.lower()):
                series_d[(sid, cur_t)] = {"id": sid, "name": sname, "trust": cur_t}
                cur_s = (sid, cur_t)
        cid = r["class id"]
        if cid.startswith("C") and cur_s is not None:
            ticker = r["ticker"]
            classes[(cid, cur_s[0])] = {"id": cid, "name": r["class name"], "ticker": ticker if len(ticker) <= 32 else ticker[:31]}
    times.append(time.perf_counter() - start)
assert (len(trusts), len(series_d), len(classes)) == (500, 5000, 50000)
print("%.1f" % (min(times) * 1000))
PY
)
ours=$("$bench" --benchmark_filter=BM_ScImportCsv50k --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
       --benchmark_format=csv 2>/dev/null | awk -F, '/_min"?,|_mean"?,/ {print $4; exit}')
echo "Series and class CSV import, 50,000 classes in 500 trusts: ours ${ours} ms, Python csv ${peer} ms, ratio $(awk -v a="$peer" -v b="$ours" 'BEGIN {printf "%.1f", a / b}')x"
