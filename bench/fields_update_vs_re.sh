#!/usr/bin/env bash
# Times the global field update over 10,000 Insert and 10,000 Sequence
# fields in a 10 MB document (fields_update_bench) against a Python script
# regenerating the same comments with `re` (best of three), and prints the
# ratio. Usage: bench/fields_update_vs_re.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/fields_update_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target fields_update_bench)" >&2; exit 1; }

peer=$(/usr/bin/python3 - <<'PY'
import re
import time
words = "The quick brown fox jumps over the lazy dog and runs far away into the woods. " * 5
parts = ["<HTML><HEAD><!-- Field: Set; Name: Who; Value: Somebody --></HEAD><BODY>\n"]
for i in range(10000):
    parts.append("<P>" + words + "<!-- Field: Insert; Name: Who -->old<!-- Field: /Insert --> " + words + "</P>\n")
    parts.append("<P>" + words + "Figure <!-- Field: Sequence; Type: Arabic; Name: Fig -->0<!-- Field: /Sequence --> " + words + "</P>\n")
text = "".join(parts) + "</BODY></HTML>\n"
SET = re.compile(r"<!-- Field: Set; Name: ([^;]*); Value: ([^;]*?) -->")
INSERT = re.compile(r"(<!-- Field: Insert; Name: ([^;]*?)(?:; Options: [^;]*?)? -->).*?(<!-- Field: /Insert -->)", re.S)
SEQUENCE = re.compile(r"(<!-- Field: Sequence; Type: Arabic; Name: ([^;]*?) -->)[^<]*(<!-- Field: /Sequence -->)")
def update():
    variables = dict(SET.findall(text))
    out = INSERT.sub(lambda m: m.group(1) + variables.get(m.group(2), "") + m.group(3), text)
    counters = {}
    def number(m):
        counters[m.group(2)] = counters.get(m.group(2), 0) + 1
        return m.group(1) + str(counters[m.group(2)]) + m.group(3)
    return SEQUENCE.sub(number, out)
times = []
for _ in range(3):
    start = time.perf_counter()
    update()
    times.append(time.perf_counter() - start)
print(min(times) * 1000)
PY
)
ours=$("$bench" --benchmark_format=json 2>/dev/null | /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = {b["name"].split("/")[0]: b["real_time"] * scale[b["time_unit"]] for b in json.load(sys.stdin)["benchmarks"]}
print(runs["BM_UpdateFields"])')
/usr/bin/python3 -c "o, p = float('$ours'), float('$peer'); print('update_fields ours %.1f ms, python re %.1f ms, %.2fx' % (o, p, p / o))"
