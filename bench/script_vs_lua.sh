#!/usr/bin/env bash
# Runs the same small programs (bench/scripts/<name>.cx and <name>.lua)
# through CadrelBasic and lua5.4 and prints, for each, the best of several
# runs of the whole process and the ratio Cadrel/Lua: a counting loop,
# recursive calls, string building, array fill and sum, and a mix of calls,
# string comparisons and array updates as document scripts have them.
# Sorting 100,000 rows is timed inside each process (SortTable in sort.cx,
# table.sort in sort.lua, both over the rows of one CSV file that
# sort_rows.py writes). Last, the start-up of CadrelBasic on an empty script
# beside Lua's (median of twenty runs), and with CALLGRIND=1 the machine
# instructions per turn of the counting loop (valgrind's callgrind, two
# loop lengths).
# Usage: bench/script_vs_lua.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
cadrel="$build/Applications/Console/CadrelBasic"
lua=${LUA:-lua5.4}
[ -x "$cadrel" ] || { echo "build $cadrel first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
command -v "$lua" >/dev/null || { echo "$lua not found" >&2; exit 1; }

# best_of RUNS COMMAND...: the shortest wall time of RUNS runs, in seconds;
# the command's output of the first run goes to stderr's neighbour file.
best_of() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
runs, cmd = int(sys.argv[1]), sys.argv[2:]
best, out = None, None
for _ in range(runs):
    start = time.perf_counter()
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    took = time.perf_counter() - start
    if done.returncode != 0:
        sys.stderr.write("%s failed (%d):\n%s" % (" ".join(cmd), done.returncode, done.stdout.decode(errors="replace")))
        sys.exit(1)
    out = done.stdout.decode(errors="replace").strip().replace("\r", "")
    best = took if best is None else min(best, took)
print("%.6f %s" % (best, out.splitlines()[-1] if out else ""))
PY
}

row() {
  printf "%-10s %10s %10s %8s   %s\n" "$@"
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg), runs: $runs"
row program cadrel_s lua_s ratio "output (cadrel / lua)"
for name in loop fib strings arrays mixed; do
  read -r c_s c_out < <(best_of "$runs" "$cadrel" "bench/scripts/$name.cx")
  read -r l_s l_out < <(best_of "$runs" "$lua" "bench/scripts/$name.lua")
  ratio=$(python3 -c "print('%.1f' % ($c_s / $l_s))")
  row "$name" "$c_s" "$l_s" "$ratio" "$c_out / $l_out"
done

# Sorting: the same 100,000 rows of one generated CSV file, read by both
# programs and sorted on their third column by SortTable and by table.sort
# (the sort alone, best of five inside each process).
rows_file=/tmp/cadrel_bench_sort_rows.csv
python3 bench/scripts/sort_rows.py "$rows_file"
c_s=$("$cadrel" bench/scripts/sort.cx 2>/dev/null | tr -d '\r' | head -1)
l_s=$("$lua" bench/scripts/sort.lua "$rows_file")
rm -f "$rows_file"
ratio=$(python3 -c "print('%.1f' % ($c_s / $l_s))")
row sort "$c_s" "$l_s" "$ratio" "100000 rows, sort only"

# Start-up: CadrelBasic on an empty script and Lua on an empty chunk,
# median of twenty runs each.
median_ms() {
  python3 - "$@" <<'PY'
import statistics, subprocess, sys, time
times = []
for _ in range(20):
    start = time.perf_counter()
    subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    times.append(time.perf_counter() - start)
print("%.1f" % (statistics.median(times) * 1000))
PY
}
c_ms=$(median_ms "$cadrel" bench/scripts/empty.cx)
l_ms=$(median_ms "$lua" -e "")
echo "start-up on an empty script (median of 20): CadrelBasic $c_ms ms, Lua $l_ms ms (aim: under 10 ms)"

# Instructions per loop turn: the difference of two loop lengths.
if [ "${CALLGRIND:-0}" = 1 ] && command -v valgrind >/dev/null; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  count() {
    sed "s/30000000/$1/" bench/scripts/loop.cx > "$work/loop.cx"
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$cadrel" "$work/loop.cx" 2>&1 |
      sed -n 's/.*refs: *//p' | tr -d ,
  }
  short=$(count 100000)
  long=$(count 200000)
  echo "counting loop: $(( (long - short) / 100000 )) instructions per turn (callgrind)"
fi
