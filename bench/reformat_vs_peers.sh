#!/usr/bin/env bash
# Times the reformatting engine against its peers on the same 20 MB of plain
# text (the paragraphs of the Python manual pages in tests/data/reformat
# whose words par can justify, repeated; reformat_bench --write-input makes
# it): `par 80j` (best of three) against AutoFormat, and `txt2html` (one run;
# it takes half a minute) against DaruZovu to HTML (reformat_bench, best of
# three). Prints the times, the ratios and whether the aims hold (AutoFormat
# faster than par, DaruZovu at least 10 times faster than txt2html).
#
# par exits with "par error: Cannot justify." (status 1) on the whole pages:
# with j1 every line but a paragraph's last must hold two words, which a
# paragraph with a URL or a long code name cannot. The made input keeps only
# paragraphs whose words are at most 30 characters; PARINIT is unset and the
# C locale is used so that par reads the bytes as they are.
# Usage: bench/reformat_vs_peers.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/reformat_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target reformat_bench)" >&2; exit 1; }
for tool in par txt2html; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-input "$work/input.txt"

best_of() {  # count, command...: the best wall time in seconds
  python3 - "$@" <<'PY'
import os, subprocess, sys, time
count, command = int(sys.argv[1]), sys.argv[2:]
env = {k: v for k, v in os.environ.items() if k != "PARINIT"}
env["LC_ALL"] = "C"
best = None
for _ in range(count):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
    took = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{command[0]} failed ({done.returncode}): {done.stderr.decode(errors='replace')[:200]}")
    best = took if best is None else min(best, took)
print(f"{best:.3f}")
PY
}

par_s=$(best_of 3 sh -c 'par 80j <"$1" >"$2"' par "$work/input.txt" "$work/par.txt")
grep -q "^par error" "$work/par.txt" && { echo "par reported an error" >&2; exit 1; }
txt2html_s=$(best_of 1 txt2html --infile "$work/input.txt" --outfile "$work/txt2html.html")

json=$(REFORMAT_BENCH_FILE="$work/input.txt" "$bench" --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
read -r auto_s daru_s < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
best = lambda name: min(r["real_time"] for r in runs if r["name"].startswith(name)) / 1000
print("%.3f %.3f" % (best("BM_auto_format_file"), best("BM_daru_zovu_file")))' <<<"$json")

python3 - "$work/input.txt" "$par_s" "$auto_s" "$txt2html_s" "$daru_s" <<'PY'
import os, sys
name, par_s, auto_s, t2h_s, daru_s = sys.argv[1], *map(float, sys.argv[2:])
print(f"input: {os.path.getsize(name) / 1e6:.1f} MB")
print(f"par 80j      {par_s:8.3f} s   AutoFormat        {auto_s:8.3f} s   par / AutoFormat = {par_s / auto_s:5.2f}"
      f"   aim > 1: {'met' if par_s > auto_s else 'missed'}")
print(f"txt2html     {t2h_s:8.3f} s   DaruZovu to HTML  {daru_s:8.3f} s   txt2html / DaruZovu = {t2h_s / daru_s:5.2f}"
      f"   aim >= 10: {'met' if t2h_s >= 10 * daru_s else 'missed'}")
PY
echo "load: $(uptime)"
