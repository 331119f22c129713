#!/usr/bin/env bash
# Times paragraph reflow of preformatted text against `par 72` on the same
# 20 MB of paragraphs (the Python manual pages in tests/data/reformat, cut
# into paragraphs and repeated; preformat_reflow_bench --write-input makes
# it): par best of three, the reflow (one "As Specified" command over a
# selection of the whole document, ragged at 72 columns) best of three.
# Prints both times, the ratio and whether the aim holds (the reflow faster).
# PARINIT is unset and the C locale is used so that par reads the bytes as
# they are.
# Usage: bench/preformat_vs_par.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/preformat_reflow_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target preformat_reflow_bench)" >&2; exit 1; }
command -v par >/dev/null || { echo "par is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-input "$work/input.txt"

par_s=$(python3 - "$work/input.txt" <<'PY'
import os, subprocess, sys, time
env = {k: v for k, v in os.environ.items() if k != "PARINIT"}
env["LC_ALL"] = "C"
best = None
for _ in range(3):
    with open(sys.argv[1], "rb") as source:
        start = time.perf_counter()
        done = subprocess.run(["par", "72"], stdin=source, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        took = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"par failed ({done.returncode}): {done.stderr.decode(errors='replace')[:200]}")
    best = took if best is None else min(best, took)
print(f"{best:.3f}")
PY
)

reflow_s=$("$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = [r for r in json.load(sys.stdin)["benchmarks"] if r.get("run_type") == "iteration"]
print("%.3f" % (min(r["real_time"] for r in runs) / 1000))')

python3 - "$work/input.txt" "$par_s" "$reflow_s" <<'PY'
import os, sys
name, par_s, reflow_s = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
mb = os.path.getsize(name) / 1e6
print(f"input {mb:.1f} MB")
print(f"par 72          {par_s:8.3f} s")
print(f"reflow (72)     {reflow_s:8.3f} s   par / reflow = {par_s / reflow_s:.2f}  aim (faster than par): {'met' if reflow_s < par_s else 'not met'}")
PY
