#!/usr/bin/env bash
# Writes about 10 MB of UTF-16LE text (Western European prose with accented
# letters, quotes, dashes and currency signs, or the given UTF-8 file),
# times iconv -t ASCII//TRANSLIT on it (best of three), then charset_bench's
# translation of the same text through the "UNICODE to ASCII" set, and
# prints the ratio and how many output lines the two agree on.
# Usage: bench/charset_vs_iconv.sh [build folder] [UTF-8 text file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/charset_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target charset_bench)" >&2; exit 1; }
command -v iconv >/dev/null || { echo "iconv is not installed" >&2; exit 1; }

wide=$(mktemp --suffix=.utf16)
theirs=$(mktemp --suffix=.iconv)
ours=$(mktemp --suffix=.ours)
trap 'rm -f "$wide" "$theirs" "$ours"' EXIT
if [ -n "${2:-}" ]; then
  iconv -f UTF-8 -t UTF-16LE "$2" >"$wide"
else
  python3 - "$wide" <<'PY'
import sys
sample = ("Caf\u00e9 cr\u00e8me \u2014 \u201cna\u00efve\u201d r\u00e9sum\u00e9 for 12 \u20ac, "
          "Stra\u00dfe \u00fcber M\u00fcnchen; \u00bd price \u2122 \u00a9 2024\u2026 Plain words and numbers 0123456789.\r\n")
text = sample * (10_000_000 // (2 * len(sample)) + 1)
open(sys.argv[1], "wb").write(text.encode("utf-16-le"))
PY
fi

their_s=$(python3 - "$wide" "$theirs" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(["iconv", "-f", "UTF-16LE", "-t", "ASCII//TRANSLIT"], stdin=open(sys.argv[1], "rb"),
                   stdout=open(sys.argv[2], "wb"), stderr=subprocess.DEVNULL, env={"LC_ALL": "C.UTF-8"})
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
)
json=$(CHARSET_BENCH_FILE="$wide" CHARSET_BENCH_OUT="$ours" "$bench" --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null)
our_ms=$(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print(min(r["real_time"] for r in runs))' <<<"$json")

python3 - "$wide" "$their_s" "$our_ms" "$theirs" "$ours" <<'PY'
import os, sys
size = os.path.getsize(sys.argv[1])
theirs, ours = float(sys.argv[2]), float(sys.argv[3]) / 1000
print("text: %.1f MB of UTF-16" % (size / 1e6))
print("iconv ASCII//TRANSLIT: %.1f ms; charset::translate_string: %.1f ms; ours/iconv = %.2f"
      % (theirs * 1000, ours * 1000, ours / theirs))
a = open(sys.argv[4], "rb").read().split(b"\n")
b = open(sys.argv[5], "rb").read().split(b"\n")
same = sum(1 for x, y in zip(a, b) if x == y)
print("lines equal to iconv's: %d of %d" % (same, max(len(a), len(b))))
PY
