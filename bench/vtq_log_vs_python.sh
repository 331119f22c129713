#!/usr/bin/env bash
# Writes a VTQ transaction log of 100,000 lines (engram headers with areas,
# quoted and escaped parameters, precision overrides, units, base64 blocks),
# times a Python reader that follows the log format line by line (best of
# five), then vtq_log_bench reading the same file (best of five), checks
# that both found the same number of records and prints the ratio.
# Usage: bench/vtq_log_vs_python.sh [build folder] [file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
file=${2:-$(mktemp --suffix=.log)}
bench="$build/bench/vtq_log_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target vtq_log_bench)" >&2; exit 1; }

python3 - "$file" <<'PY'
import base64, random, sys
rnd = random.Random(7)
lines = ["# Source: clx-20220630.htm", "# Version: 2.1", "# Taxonomy: us-gaap-2022", "SetEncoding: base64"]
engram = 0
while len(lines) < 100000:
    lines.append("# EIX: %d (%d:%d %d:%d)" % (engram, engram * 3, 4, engram * 3 + 1, 60))
    lines.append('SetElement:         us-gaap:Revenue%d "Revenue \\"net\\" %d"' % (engram, engram))
    lines.append("SetContext:         c20220101__20221231__srt--SegmentAxis__clx--Seg%d" % (engram % 40))
    lines.append("OverridePrecision:  %d" % rnd.randint(-16, 16))
    lines.append("OverrideUnit:       USD")
    if engram % 5 == 0:
        lines.append("SetFact:")
        lines.append("# Start")
        value = ("Text block %d, with several words and numbers 1,234.56. " % engram) * 3
        data = base64.b64encode(value.encode())
        for i in range(0, len(data), 60):
            lines.append(" " * 20 + data[i:i + 60].decode())
        lines.append("# End")
    else:
        lines.append('SetFact:            "%d,%03d"' % (rnd.randint(1, 999), rnd.randint(0, 999)))
    lines.append("SetLabel:           'Label of fact %d'  # shown in the viewer" % engram)
    lines.append("AddUnit:            u%d USD shares" % engram)
    lines.append("AddPresentation:")
    engram += 1
with open(sys.argv[1], "w", newline="") as f:
    f.write("\r\n".join(lines[:100000]) + "\r\n")
PY

read -r py_records py_seconds < <(python3 - "$file" <<'PY'
import base64, binascii, sys, time

COMMANDS = ["resetstate", "setpresentation", "setelement", "setcontext", "setencoding", "overrideprecision",
            "overridecounted", "overrideunit", "setfact", "addreference", "removereference", "setlabel",
            "addpresentation", "addcontext", "removepresentation", "removecontext", "setcellbyreference",
            "addcalculation", "addunit", "removeunits", "setposition", "addlabeloverride"]
INDEX = {name: i for i, name in enumerate(COMMANDS)}
SPACE = " \t\n\f\r\b"
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "'": "'"}


def read_param(line, p):
    n = len(line)
    while p < n and line[p] in SPACE:
        p += 1
    quote = line[p] if p < n and line[p] in "\"'" else ""
    if quote:
        p += 1
    out = []
    while True:
        if p >= n:
            if quote:
                return None, p, True
            break
        c = line[p]
        if (c == quote) if quote else (c in SPACE):
            if quote:
                p += 1
            break
        if c == "\\" and p + 1 < n and line[p + 1] in ESCAPES:
            out.append(ESCAPES[line[p + 1]])
            p += 2
            continue
        out.append(c)
        p += 1
    while p < n and line[p] in SPACE:
        p += 1
    return "".join(out), p, bool(quote)


def ends(line, p):
    return p >= len(line) or line[p] == "#"


def read_log(lines):
    records, engram, area, b64 = [], -1, (-1, -1, -1, -1), False
    i, count = 0, len(lines)
    while i < count:
        line = lines[i]
        s = line.lstrip(SPACE)
        if not s:
            i += 1
            continue
        if s[0] == "#":
            name, _, value = s[1:].lstrip(" \t").partition(":")
            if name.lower() == "eix":
                value = value.strip(" \t")
                area = [-1, -1, -1, -1]
                k = value.find(" (", 1)
                if k > 0:
                    tail = value[k + 2:]
                    value = value[:k]
                    parts = tail.replace(")", "").replace(":", " ").split()
                    for slot, text in zip((1, 0, 3, 2), parts):
                        area[slot] = int(text)
                digits = "".join(c for c in value.split(" ")[0] if c in "-0123456789")
                engram = int(digits) if digits not in ("", "-") else 0
            i += 1
            continue
        p = 0
        n = len(line)
        while p < n and line[p] in SPACE:
            p += 1
        start = p
        while p < n and line[p] not in SPACE and line[p] != "#":
            p += 1
        word = line[start:p]
        command = INDEX.get(word[:-1].lower(), -1) if word.endswith(":") else -1
        if command < 0:
            i += 1
            continue
        values, ok = [], True
        if command in (12, 13, 14, 15):
            pass
        elif command == 19:
            ok = ends(line, p)
        else:
            value, p, quoted = read_param(line, p)
            ok = value is not None
            values.append(value)
            if ok and command == 2 and value:
                second, p, _ = read_param(line, p)
                ok = second is not None and ends(line, p)
                values.append(second)
            elif ok and command == 18:
                for _ in range(3):
                    value, p, _ = read_param(line, p)
                    values.append(value)
                    if value is None:
                        ok = False
                        break
                ok = ok and all(values[:3]) and ends(line, p)
            elif ok and command == 4:
                b64 = value.lower() == "base64"
                ok = ends(line, p)
            elif ok and command in (5, 6):
                ok = ends(line, p) and (value == "" or (command == 5 and value[0] == "i")
                                         or value.lstrip("-").isdigit() and -16 <= int(value) <= 16)
            elif ok and command == 8 and not value and b64:
                j, data, opened = i + 1, [], False
                while j < count:
                    t = lines[j].lstrip(SPACE)
                    if not t:
                        j += 1
                        continue
                    if t[0] == "#":
                        if opened:
                            break
                        opened = True
                        j += 1
                        continue
                    if not opened:
                        j = i + 1
                        break
                    try:
                        data.append(binascii.a2b_base64(t))
                    except binascii.Error:
                        j = i + 1
                        break
                    j += 1
                values[0] = b"".join(data)
                i = j
            elif ok:
                ok = ends(line, p)
        if ok:
            records.append((command, values, engram, area))
        i += 1
    return records


best, found = None, 0
for _ in range(5):
    started = time.perf_counter()
    with open(sys.argv[1], encoding="latin-1", newline="") as f:
        lines = f.read().splitlines()
    found = len(read_log(lines))
    took = time.perf_counter() - started
    best = took if best is None else min(best, took)
print(found, best)
PY
)

json=$(VTQ_LOG_BENCH_FILE="$file" "$bench" --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null)
read -r cpp_records cpp_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print(int(runs[0]["records"]), min(r["real_time"] for r in runs))' <<<"$json")

echo "log: $(wc -l <"$file") lines, $(( $(stat -c %s "$file") / 1000 )) kB"
echo "python reader: $py_records records in $(python3 -c "print('%.3f' % $py_seconds)") s"
echo "vtq_log::read_log: $cpp_records records in $(python3 -c "print('%.3f' % ($cpp_ms / 1000))") s"
[ "$py_records" = "$cpp_records" ] || echo "record counts differ"
python3 -c "print('ratio: %.1fx faster' % ($py_seconds / ($cpp_ms / 1000)))"
[ -n "${2:-}" ] || rm -f "$file"
