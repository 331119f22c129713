#!/usr/bin/env bash
# Times the reporting-owner library's CSV import of 100,000 relations of
# 20,000 owners (qvxedgar_ro_library_bench: one row per relation in the
# export's form, owners keyed by CIK, relations by issuer CIK within their
# owner, CIK, CCC and names checked, flags read from Y/1/true/on, texts cut
# to their limits) against Python's csv module reading the same rows into
# dicts under the same rules (best of three), and prints the ratio.
# Usage: bench/ro_import_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_ro_library_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_ro_library_bench)" >&2; exit 1; }

peer=$(/usr/bin/python3 - <<'PY'
import csv, io, time
header = ("Reporting Owner CIK,Reporting Owner CCC,Name,Street 1,Street 2,City,State,Zip,Issuer CIK,Issuer Name,"
          "Is 10% Owner,Is Director,Is Officer,Is Other,Officer Title,Other Text,Signature,Ticker\r\n")
lines = [header]
for o in range(1, 20001):
    for r in range(5):
        i = (o * 7 + r) % 5000
        lines.append('%010d,ccc%05d,"Owner%d, Pat",%d Main St,,Springfield,IL,62701,%010d,Issuer %d,%s,%s,%s,N,'
                     'Officer %d,,Pat Owner%d,T%d\r\n' % (o, o % 100000, o, o, 1000000 + i, i, "Y" if r == 0 else "N",
                                                       "Y" if r == 1 else "N", "Y" if r == 2 else "N", r, o, i))
text = "".join(lines)
flag = lambda v: v.lower() in ("y", "1", "true", "on")
times = []
for _ in range(3):
    start = time.perf_counter()
    reader = csv.reader(io.StringIO(text, newline=""))
    names = [h.lower() for h in next(reader)]
    owners = {}
    for row in reader:
        r = dict(zip(names, row))
        cik = r["reporting owner cik"]
        owner = owners.get(cik)
        if owner is None:
            owner = {"cik": cik.zfill(10)[:10], "ccc": r["reporting owner ccc"][:8], "name": r["name"][:150],
                     "street1": r["street 1"], "street2": r["street 2"], "city": r["city"], "state": r["state"],
                     "zip": r["zip"], "relations": {}}
            owners[cik] = owner
        rel = owner["relations"]
        issuer = r["issuer cik"]
        if issuer not in rel and len(rel) >= 20:
            continue
        rel[issuer] = {"cik": issuer.zfill(10)[:10], "name": r["issuer name"][:150],
                       "ten": flag(r["is 10% owner"]), "director": flag(r["is director"]),
                       "officer": flag(r["is officer"]), "other": flag(r["is other"]),
                       "title": r["officer title"][:30], "text": r["other text"][:30],
                       "signature": r["signature"][:255], "ticker": r["ticker"][:32]}
    times.append(time.perf_counter() - start)
assert len(owners) == 20000 and sum(len(o["relations"]) for o in owners.values()) == 100000
print("%.1f" % (min(times) * 1000))
PY
)
ours=$("$bench" --benchmark_filter=BM_RoImportCsv100k --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
       --benchmark_format=csv 2>/dev/null | awk -F, '/_min"?,|_mean"?,/ {print $4; exit}')
echo "Reporting-owner CSV import, 100,000 relations of 20,000 owners: ours ${ours} ms, Python csv ${peer} ms, ratio $(awk -v a="$peer" -v b="$ours" 'BEGIN {printf "%.1f", a / b}')x"
