#!/usr/bin/env bash
# Start-up of CadrelBasic on an empty script beside lua5.4 on an empty file:
# N runs of each, taken in turns so that both see the same load, with the
# medians of the elapsed time, of the processor time (user + system) and of
# the page faults, and the load before and after.
# Usage: bench/startup_vs_lua.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-20}
cadrel="$build/Applications/Console/CadrelBasic"
lua=${LUA:-lua5.4}
[ -x "$cadrel" ] || { echo "build $cadrel first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
command -v "$lua" >/dev/null || { echo "$lua not found" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: > "$work/empty.lua"

python3 - "$runs" "$cadrel" bench/scripts/empty.cx "$(command -v "$lua")" "$work/empty.lua" <<'PY'
import os, statistics, sys, time

runs = int(sys.argv[1])
programs = [("CadrelBasic", sys.argv[2:4]), ("lua5.4", sys.argv[4:6])]
null = os.open(os.devnull, os.O_WRONLY)
actions = [(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)]
seen = {name: ([], [], []) for name, _ in programs}

def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])

print("load before: %s, %d runs each" % (load(), runs))
for _ in range(runs):
    for name, argv in programs:
        start = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
        _, _, usage = os.wait4(pid, 0)
        elapsed, cpu, faults = seen[name]
        elapsed.append((time.perf_counter() - start) * 1000)
        cpu.append((usage.ru_utime + usage.ru_stime) * 1000)
        faults.append(usage.ru_minflt + usage.ru_majflt)
print("%-12s %12s %12s %12s" % ("program", "elapsed_ms", "cpu_ms", "page_faults"))
for name, _ in programs:
    elapsed, cpu, faults = seen[name]
    print("%-12s %12.1f %12.1f %12d" % (name, statistics.median(elapsed), statistics.median(cpu),
                                         statistics.median(faults)))
print("load after: %s (medians; aim: CadrelBasic under 10 ms)" % load())
PY
