#!/usr/bin/env bash
# Runs clipboard_bench on a virtual display: 10 MB of UTF-8 text posted
# through the clipboard and read by xclip against xclip posting to xclip, and
# a CF_HTML block of a 10 MB fragment built and parsed against memcpy. Each
# round runs both sides one after the other (paired, so a change of load
# falls on both); prints each round's ratios with the load, then the medians.
# Usage: bench/clipboard_vs_xclip.sh [build folder] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
rounds=${2:-5}
bench="$build/bench/clipboard_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target clipboard_bench)" >&2; exit 1; }
command -v xclip >/dev/null || { echo "xclip is not installed (tools/install-deps.sh)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (tools/install-deps.sh)" >&2; exit 1; }

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
for round in $(seq 1 "$rounds"); do
  cut -d' ' -f1 /proc/loadavg >"$folder/load.$round"
  xvfb-run -a "$bench" --benchmark_min_time=2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$folder/round.$round.json"
done
python3 - "$folder" "$rounds" <<'PY'
import json, statistics, sys
folder, rounds = sys.argv[1], int(sys.argv[2])
pairs = [("BM_XclipReadsClipboardText", "BM_XclipReadsXclipText"), ("BM_CfHtmlBuildAndParse", "BM_MemcpyTenMegabytes")]
ratios = {p: [] for p in pairs}
for r in range(1, rounds + 1):
    runs = {b["run_name"].replace("/real_time", ""): b["real_time"]
            for b in json.load(open(f"{folder}/round.{r}.json"))["benchmarks"] if b.get("aggregate_name") == "median"}
    load = open(f"{folder}/load.{r}").read().strip()
    line = []
    for ours, peer in pairs:
        ratios[(ours, peer)].append(runs[ours] / runs[peer])
        line.append(f"{ours} {runs[ours]:.1f} ms / {peer} {runs[peer]:.1f} ms = {runs[ours] / runs[peer]:.2f}")
    print(f"round {r} (load {load}): " + "; ".join(line))
for (ours, peer), values in ratios.items():
    print(f"median of {rounds} rounds: {ours} / {peer} = {statistics.median(values):.2f}")
PY
