#!/usr/bin/env bash
# Runs clipboard_bench on a virtual display: 10 MB of UTF-8 text posted
# through the clipboard and read by xclip against xclip posting to xclip, and
# a CF_HTML block of a 10 MB fragment built and parsed against memcpy; prints
# both ratios.
# Usage: bench/clipboard_vs_xclip.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/clipboard_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target clipboard_bench)" >&2; exit 1; }
command -v xclip >/dev/null || { echo "xclip is not installed (tools/install-deps.sh)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed (tools/install-deps.sh)" >&2; exit 1; }

json=$(mktemp --suffix=.json)
trap 'rm -f "$json"' EXIT
xvfb-run -a "$bench" --benchmark_min_time=2 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
runs = {b["run_name"].replace("/real_time", ""): b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
def ratio(ours, peer):
    print(f"{ours}: {runs[ours]:.1f} ms, {peer}: {runs[peer]:.1f} ms, ratio {runs[ours] / runs[peer]:.2f}")
ratio("BM_XclipReadsClipboardText", "BM_XclipReadsXclipText")
ratio("BM_CfHtmlBuildAndParse", "BM_MemcpyTenMegabytes")
PY
