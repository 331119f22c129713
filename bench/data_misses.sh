#!/usr/bin/env bash
# Where a program's time may go beyond its instructions, beside its Lua
# twin: for each program of bench/scripts/programs.txt, run whole at its
# large count (COUNT=small or full for another) under valgrind's cachegrind
# through CadrelBasic and lua5.4, the instructions, the first-level data
# cache's misses and the last level's, and the conditional and indirect
# branches the simulated predictor missed, each per 1,000 instructions, and
# the ratios of Cadrel's to Lua's.
# The data caches are the host's as valgrind reads them (this machine's
# first level is 48 KB, 12-way: markov's data fits it there and misses four
# times more under a 32 KB model, D1=32768,8,64). The simulation has no
# prefetch and its predictor is a small table of counters, so both counts
# are upper bounds, to be read beside pinned wall time.
# Each run has a folder of its own: programs that write a file (adventure's
# saved game) would otherwise meet one another's when JOBS runs several.
# Usage: bench/data_misses.sh BUILD_FOLDER
# ONLY=name,name... runs only those programs; JOBS=n runs n valgrinds at
# once (half the processors by default); LUA= another Lua 5.4.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 1 ] || { echo "usage: $0 BUILD_FOLDER" >&2; exit 2; }
cadrel="$1/Applications/Console/CadrelBasic"
[ -x "$cadrel" ] || { echo "build $cadrel first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind not found" >&2; exit 1; }
lua=${LUA:-lua5.4}
command -v "$lua" >/dev/null || { echo "$lua not found" >&2; exit 1; }

python3 - "$(realpath "$cadrel")" "$lua" "${ONLY:-}" "${JOBS:-$(( ($(nproc) + 1) / 2 ))}" "${COUNT:-large}" \
  "${D1:-}" <<'PY'
import math, os, re, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

cadrel, lua, only, jobs, which, d1 = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5], sys.argv[6]
only = [name for name in only.split(",") if name]
if which not in ("small", "large", "full"):
    sys.stderr.write("COUNT is small, large or full\n")
    sys.exit(2)
scripts = os.path.abspath("bench/scripts")

programs = []
with open("%s/programs.txt" % scripts) as f:
    for line in f:
        if line.startswith("#") or not line.strip():
            continue
        name, cx, lua_text, full, small, large, units, unit = [field.strip() for field in line.split(" | ")]
        count = {"small": int(small), "large": int(large), "full": int(full)}[which]
        programs.append((name, cx, lua_text, int(full), count))
unknown = [name for name in only if name not in [p[0] for p in programs]]
if unknown:
    sys.stderr.write("no such program: %s\n" % " ".join(unknown))
    sys.exit(2)
if only:
    programs = [p for p in programs if p[0] in only]


def sized(work, name, suffix, pattern, full, count):
    with open("%s/%s.%s" % (scripts, name, suffix)) as f:
        text = f.read()
    old = pattern.format(n=full, m=full - 1)
    if text.count(old) != 1:
        sys.stderr.write("%s.%s: '%s' is not there once\n" % (name, suffix, old))
        sys.exit(1)
    folder = os.path.join(work, "%s_%s" % (name, suffix))
    os.mkdir(folder)
    path = os.path.join(folder, "%s.%s" % (name, suffix))
    with open(path, "w") as f:
        f.write(text.replace(old, pattern.format(n=count, m=count - 1)))
    return path


def number(text, pattern):
    found = re.search(pattern, text)
    return [int(group.replace(",", "")) for group in found.groups()] if found else None


class Failed(Exception):
    pass


def counts(command):
    """Instructions, D1 misses, LL data misses, conditional and indirect mispredicts of one run."""
    options = ["--cache-sim=yes", "--branch-sim=yes", "--cachegrind-out-file=/dev/null"]
    if d1:
        options.append("--D1=" + d1)
    done = subprocess.run(["valgrind", "--tool=cachegrind"] + options + command, cwd=os.path.dirname(command[-1]),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    text = done.stderr.decode(errors="replace")
    found = (number(text, r"I\s+refs:\s*([\d,]+)"), number(text, r"D1\s+misses:\s*([\d,]+)"),
             number(text, r"LLd misses:\s*([\d,]+)"),
             number(text, r"Mispredicts:\s*[\d,]+\s*\(\s*([\d,]+) cond\s*\+\s*([\d,]+) ind"))
    if done.returncode != 0 or None in found:
        raise Failed("cachegrind failed on %s (exit code %d):\n%s\n"
                     % (" ".join(command), done.returncode, "\n".join(text.splitlines()[-12:])))
    return found[0][0], found[1][0], found[2][0], found[3][0], found[3][1]


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


with tempfile.TemporaryDirectory() as work:
    runs = []
    for name, cx, lua_text, full, count in programs:
        runs.append([cadrel, sized(work, name, "cx", cx, full, count)])
        runs.append([lua, sized(work, name, "lua", lua_text, full, count)])
    with ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(counts, run) for run in runs]
        try:
            results = [future.result() for future in futures]
        except Failed as failure:
            for future in futures:
                future.cancel()
            sys.stderr.write(str(failure))
            sys.exit(1)

print("per 1,000 instructions; c: CadrelBasic, l: Lua; ratio: c to l (of the whole run's counts)")
print("%-10s %11s %6s | %6s %6s %6s | %6s %6s | %6s %6s %6s | %6s %6s" %
      ("program", "c instr", "ratio", "c D1", "l D1", "ratio", "c LL", "l LL", "c Bcm", "l Bcm", "ratio",
       "c Bim", "l Bim"))
columns = {"instructions": [], "D1 misses": [], "conditional mispredicts": []}
for at, (name, *_) in enumerate(programs):
    c, l = results[2 * at], results[2 * at + 1]
    per = lambda run, k: 1000.0 * run[k] / run[0]
    ratio = lambda k: c[k] / l[k] if l[k] else float("nan")
    columns["instructions"].append(ratio(0))
    if l[1] and c[1]:
        columns["D1 misses"].append(ratio(1))
    if l[3] and c[3]:
        columns["conditional mispredicts"].append(ratio(3))
    print("%-10s %11d %6.2f | %6.2f %6.2f %6.2f | %6.3f %6.3f | %6.2f %6.2f %6.2f | %6.2f %6.2f" %
          (name, c[0], ratio(0), per(c, 1), per(l, 1), ratio(1), per(c, 2), per(l, 2), per(c, 3), per(l, 3),
           ratio(3), per(c, 4), per(l, 4)))
print("geometric means of the ratios: " +
      ", ".join("%s %.3f" % (measure, geomean(values)) for measure, values in columns.items()))
PY
