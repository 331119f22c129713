#!/usr/bin/env bash
# Serves a 100 MB file from the tests' local HTTP server on 127.0.0.1, times
# the curl command line downloading it (best of three), then
# http_download_bench on the same address, and prints the ratio.
# Usage: bench/http_download_vs_curl.sh [build folder] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
bench="$build/bench/http_download_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target http_download_bench)" >&2; exit 1; }
command -v curl >/dev/null || { echo "the curl command is not installed" >&2; exit 1; }

work=$(mktemp -d)
server_pid=""
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
head -c $((megabytes * 1000000)) /dev/urandom >"$work/data.bin"
python3 FrameWork/Support/files/tests/http_test_server.py --port-file "$work/port" --parent $$ &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || { echo "the local server did not start" >&2; exit 1; }
url="http://127.0.0.1:$(cat "$work/port")/file?name=$work/data.bin"

curl_s=$(python3 - "$url" "$work/curl.out" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(["curl", "-s", "-f", "-o", sys.argv[2], sys.argv[1]], check=True)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
)
cmp -s "$work/data.bin" "$work/curl.out" || echo "note: curl's copy differs"

json=$(HTTP_BENCH_URL="$url" "$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
ours_ms=$(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print(min(r["real_time"] for r in runs))' <<<"$json")

python3 - "$megabytes" "$curl_s" "$ours_ms" <<'PY'
import sys
mb, curl_s, ours = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]) / 1000
print("file: %.0f MB" % mb)
print("curl: %.3f s (%.0f MB/s), http client: %.3f s (%.0f MB/s), ratio ours/curl %.2f"
      % (curl_s, mb / curl_s, ours, mb / ours, ours / curl_s))
PY
