#!/usr/bin/env bash
# Writes about 50 MB of random bytes, times coreutils base64 encoding and
# decoding them file to file (best of three), then base64_bench's file forms
# on the same file, and prints the ratios.
# Usage: bench/base64_vs_coreutils.sh [build folder] [file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
file=${2:-$(mktemp --suffix=.bin)}
bench="$build/bench/base64_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target base64_bench)" >&2; exit 1; }
command -v base64 >/dev/null || { echo "coreutils base64 is not installed" >&2; exit 1; }

[ -n "${2:-}" ] || head -c 50000000 /dev/urandom >"$file"
bytes=$(stat -c %s "$file")
text=$(mktemp --suffix=.b64)
out=$(mktemp --suffix=.out)
trap 'rm -f "$text" "$out"; [ -n "${2:-}" ] || rm -f "$file"' EXIT

best_of_three() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:-1], stdin=open(sys.argv[-1].split(":")[0], "rb"),
                   stdout=open(sys.argv[-1].split(":")[1], "wb"), check=True)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
}
enc_s=$(best_of_three base64 "$file:$text")
dec_s=$(best_of_three base64 -d "$text:$out")
cmp -s "$file" "$out" || echo "note: coreutils round trip differs"

json=$(BASE64_BENCH_FILE="$file" "$bench" --benchmark_filter='BM_base64_(en|de)code_file' \
  --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
read -r our_enc_ms our_dec_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
best = lambda name: min(r["real_time"] for r in runs if r["run_name"].startswith(name))
print(best("BM_base64_encode_file"), best("BM_base64_decode_file"))' <<<"$json")

python3 - "$bytes" "$enc_s" "$dec_s" "$our_enc_ms" "$our_dec_ms" <<'PY'
import sys
size, enc, dec = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
our_enc, our_dec = float(sys.argv[4]) / 1000, float(sys.argv[5]) / 1000
mb = size / 1e6
print("file: %.1f MB" % mb)
print("encode: coreutils %.3f s (%.0f MB/s), encoding %.3f s (%.0f MB/s), ratio coreutils/ours %.2f"
      % (enc, mb / enc, our_enc, mb / our_enc, enc / our_enc))
print("decode: coreutils %.3f s (%.0f MB/s), encoding %.3f s (%.0f MB/s), ratio coreutils/ours %.2f"
      % (dec, mb / dec, our_dec, mb / our_dec, dec / our_dec))
PY
