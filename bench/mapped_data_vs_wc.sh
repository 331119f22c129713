#!/usr/bin/env bash
# Makes a 100 MB and a 1 GB text file, times wc -l on each (warm cache, best
# of three), then mapped_data_bench opening and indexing them, reading every
# line, and saving the 100 MB one against dd bs=1M conv=fsync copying it;
# prints the ratios (ours / peer) and the one-character write's median.
# Usage: bench/mapped_data_vs_wc.sh [build folder] [folder for the files]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
where=${2:-$(mktemp -d)}
bench="$build/bench/mapped_data_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target mapped_data_bench)" >&2; exit 1; }
trap '[ -n "${2:-}" ] || rm -rf "$where"' EXIT

python3 - "$where" <<'PY'
import sys
line = b"The quick brown fox jumps over the lazy dog, line after line of text.\r\n"
for name, size in (("100mb.txt", 100_000_000), ("1gb.txt", 1_000_000_000)):
    with open(sys.argv[1] + "/" + name, "wb") as out:
        block = line * (1_000_000 // len(line))
        written = 0
        while written < size:
            out.write(block)
            written += len(block)
PY

best_of_three() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
}

ours() {  # file, benchmark name: best real time in seconds
  MAPPED_DATA_BENCH_FILE="$1" "$bench" --benchmark_filter="^$2(/|\$)" --benchmark_repetitions=3 \
    --benchmark_format=json 2>/dev/null | python3 -c '
import json, sys
runs = [r for r in json.load(sys.stdin)["benchmarks"] if r.get("run_type") == "iteration"]
scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1}
print(min(r["real_time"] * scale[r["time_unit"]] for r in runs))'
}

for name in 100mb.txt 1gb.txt; do
  file="$where/$name"
  cat "$file" >/dev/null
  wc_s=$(best_of_three wc -l "$file")
  open_s=$(ours "$file" BM_open_and_index)
  pass_s=$(ours "$file" BM_read_every_line)
  printf '%s: wc -l %.3f s; open and index %.3f s (%.2fx); read_line pass %.3f s (%.2fx)\n' \
    "$name" "$wc_s" "$open_s" "$(python3 -c "print($open_s/$wc_s)")" "$pass_s" "$(python3 -c "print($pass_s/$wc_s)")"
done

file="$where/100mb.txt"
dd_s=$(best_of_three dd if="$file" of="$where/dd.out" bs=1M conv=fsync)
save_s=$(MAPPED_DATA_BENCH_FILE="$file" "$bench" --benchmark_filter='^BM_save(/|$)' --benchmark_format=json 2>/dev/null |
  python3 -c 'import json,sys; r=[b for b in json.load(sys.stdin)["benchmarks"]]; print(min(b["real_time"] for b in r)/1000)')
printf 'save 100 MB: dd %.3f s; save %.3f s (%.2fx)\n' "$dd_s" "$save_s" "$(python3 -c "print($save_s/$dd_s)")"
"$bench" --benchmark_filter='^BM_write_one_character' 2>/dev/null | grep -E "median|mean"
