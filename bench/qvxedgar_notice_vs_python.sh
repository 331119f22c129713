#!/usr/bin/env bash
# Times reading the 10,000 notices of qvxedgar_notice_bench against a Python
# 3 `re` reader of the same header fields (outcome, company, form type and
# document count, dates, test and confirming-copy flags, accession number,
# and the ERR/WRN codes; best of three rounds) and prints the ratio; the
# page rendering's time is printed beside it.
# Usage: bench/qvxedgar_notice_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_notice_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_notice_bench)" >&2; exit 1; }
results=$("$bench" --benchmark_format=csv 2>/dev/null)
ours_parse=$(echo "$results" | awk -F, '/BM_NoticeParse"/ || /^"?BM_NoticeParse,/ {print $3}' | head -1)
ours_render=$(echo "$results" | awk -F, '/BM_NoticeParseAndRender/ {print $3}')
peer=$(python3 - /tmp/qvxedgar_notice_bench/notices.txt <<'PY'
import re, sys, time
text = open(sys.argv[1], "rb").read().decode("latin-1")
notices = text.split("\f\n")[:-1]
F = re.M | re.I
fields = {
    "outcome": re.compile(r"^\s{0,4}THE FOLLOWING SUBMISSION HAS BEEN\s+(ACCEPTED|SUSPENDED)", F),
    "company": re.compile(r"^\s*COMPANY:\s*(.*?)\s*$", F),
    "form": re.compile(r"^\s*FORM TYPE:\s*(.*?)\s*(?:NUMBER OF DOCUMENTS:\s*(\d+))?\s*$", F),
    "received": re.compile(r"^\s*RECEIVED DATE:\s*(.*?)\s*(?:ACCEPTED DATE:\s*(.*?))?\s*$", F),
    "filing": re.compile(r"^\s*FILING DATE:\s*(.*?)\s*$", F),
    "test": re.compile(r"^\s*TEST FILING:\s*(\S*)\s*(?:CONFIRMING COPY:\s*(\S*))?", F),
    "accession": re.compile(r"^\s*ACCESSION NUMBER:\s*(\S+)", F),
}
codes = re.compile(r"^\s*(ERR|WRN):\s*(.*?)\s*$", F)
def read(notice):
    record = {}
    for name, pattern in fields.items():
        m = pattern.search(notice)
        record[name] = m.groups() if m else None
    record["codes"] = [(k, v.upper().replace(" ", "_")) for k, v in codes.findall(notice)]
    return record
best = 1e9
for _ in range(3):
    t = time.perf_counter()
    out = [read(n) for n in notices]
    best = min(best, time.perf_counter() - t)
assert len(out) == 10000 and all(r["accession"] for r in out)
print("%.3f" % (best * 1000))
PY
)
awk -v op="$ours_parse" -v orr="$ours_render" -v pp="$peer" 'BEGIN {
  printf "read 10,000 notices:       ours %.2f ms, python re %.2f ms, %.1fx\n", op, pp, pp / op
  printf "read and render 10,000:    ours %.2f ms\n", orr
}'
