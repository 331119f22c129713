#!/usr/bin/env bash
# Times case_change in title case (mode 6) over 20 MB of words
# (case_change_bench) against a Python script applying the same rules to
# the same text (lower case by the Windows-1252 table, the first letter of
# the first word and of every word that is not a small word raised; best of
# three), and prints the ratio. Usage: bench/case_change_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/case_change_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target case_change_bench)" >&2; exit 1; }

peer=$(/usr/bin/python3 - <<'PY'
import time
sentence = b"the QUICK brown fox jumps over the lazy dog and runs far away from the woods to the river. "
text = sentence * ((20 << 20) // len(sentence))
small = {b"a", b"an", b"and", b"are", b"as", b"at", b"be", b"but", b"by", b"for", b"from", b"has", b"in",
         b"is", b"nor", b"of", b"or", b"the", b"to", b"was", b"with"}
def table(fold):
    out = bytearray(range(256))
    for b in range(256):
        try:
            t = fold(bytes([b]).decode("cp1252")).encode("cp1252")
        except (UnicodeDecodeError, UnicodeEncodeError):
            continue
        if len(t) == 1:
            out[b] = t[0]
    return bytes(out)
lower, upper = table(str.lower), table(str.upper)
blank = b" \t\r\n\f\v"
def title(data):
    out = bytearray()
    i, n, first = 0, len(data), True
    while i < n:
        if data[i] in blank:
            out.append(data[i]); i += 1; continue
        j = i
        while j < n and data[j] not in blank:
            j += 1
        word = data[i:j].translate(lower)
        if first or word not in small:
            word = word[:1].translate(upper) + word[1:]
        first = False
        out += word
        i = j
    return bytes(out)
times = []
for _ in range(3):
    start = time.perf_counter()
    title(text)
    times.append(time.perf_counter() - start)
print("%.1f" % (min(times) * 1000))
PY
)
ours=$("$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
       awk -F, '/_min"?,|_mean"?,/ {print $4; exit}')
[ -n "$ours" ] || ours=$("$bench" --benchmark_format=csv 2>/dev/null | awk -F, '/BM_/ {print $4; exit}')
echo "case_change mode 6, 20 MB: ours ${ours} ms, Python ${peer} ms, ratio $(awk -v a="$peer" -v b="$ours" 'BEGIN {printf "%.1f", a / b}')x"
