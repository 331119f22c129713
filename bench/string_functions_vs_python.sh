#!/usr/bin/env bash
# Times Python on the work of string_functions_bench (bytes.find and
# bytes.replace over 4 MB, re.sub over 2 MB with the same five patterns,
# datetime formatting and parsing of a million values) and prints each
# ratio. Usage: bench/string_functions_vs_python.sh [bench executable]
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build-bench/bench/string_functions_bench}
[ -x "$bench" ] || { echo "build $bench first" >&2; exit 1; }

python=$(python3 - <<'PY'
import random, re, time, datetime, json
def text_of(n):
    words = [b"alpha ", b"bravo ", b"charlie ", b"delta ", b"echo 42 ", b"foxtrot 7 "]
    r = random.Random(7); parts = []; size = 0
    while size < n:
        w = r.choice(words); parts.append(w); size += len(w)
    return b"".join(parts)[:n - 6] + b"needle"
def best(f, runs=5):
    t = None
    for _ in range(runs):
        s = time.perf_counter(); f(); d = time.perf_counter() - s
        t = d if t is None else min(t, d)
    return t * 1000
big, mid = text_of(4 << 20), text_of((2 << 20) - 1)
out = {"find": best(lambda: big.find(b"needle")), "replace": best(lambda: big.replace(b"delta", b"DELTA"))}
pats = [(r"[0-9]+", "#"), (r"delta", "DELTA"), (r"(al)(pha)", r"\2\1"), (r"\bfox\w*", "fox"), (r"o+", "0")]
s = mid.decode("latin-1")
for i, (p, r) in enumerate(pats):
    rx = re.compile(p); out["regex%d" % i] = best(lambda: rx.sub(r, s))
base = datetime.datetime(2024, 1, 5)
out["format"] = best(lambda: [ (base + datetime.timedelta(seconds=i * 987)).strftime("%Y-%m-%dT%H:%M:%S") for i in range(1000000)], 1)
texts = ["20%02d-%02d-%02dT%02d:%02d:%02d" % (i % 100, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i // 60) % 60) for i in range(1000000)]
out["parse"] = best(lambda: [datetime.datetime.fromisoformat(t) for t in texts], 1)
print(json.dumps(out))
PY
)
ours=$("$bench" --benchmark_format=json --benchmark_repetitions=3 2>/dev/null)
OURS="$ours" python3 - "$python" <<'PY'
import json, os, sys
py = json.loads(sys.argv[1])
runs = [r for r in json.loads(os.environ["OURS"])["benchmarks"] if r.get("run_type") == "iteration"]
def ms(prefix, arg=None):
    sel = [r["real_time"] for r in runs if r["name"].startswith(prefix) and (arg is None or r["name"].split("/")[1] == str(arg))]
    return min(sel)
rows = [("FindInString 4 MB vs bytes.find", ms("BM_find_in_string_4mb"), py["find"]),
        ("ReplaceInString 4 MB vs bytes.replace", ms("BM_replace_in_string_4mb"), py["replace"])]
for i in range(5):
    rows.append(("ReplaceInStringRegex 2 MB pattern %d vs re.sub" % i, ms("BM_replace_in_string_regex_2mb/%d" % i), py["regex%d" % i]))
rows += [("FormatDate 1M vs strftime", ms("BM_format_date_1m"), py["format"]),
         ("StringToDate 1M vs fromisoformat", ms("BM_string_to_date_1m"), py["parse"])]
for name, c, p in rows:
    print("%-50s ours %9.2f ms  python %9.2f ms  ours/python %.2f" % (name, c, p, c / p))
PY
