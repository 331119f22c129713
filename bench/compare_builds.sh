#!/usr/bin/env bash
# Compares CadrelBasic from several build folders (other compiler or linker
# options, or another commit) by what valgrind's cachegrind counts, which
# other builds and benches on the machine do not change: for each program of
# bench/scripts/programs.txt the instructions, data reads, data writes,
# branches and first-level instruction cache misses (a 32 KB, 8-way cache of
# 64-byte lines, the bench machines' own) per unit of its work (the
# difference of two sizes of its main count, divided by the units between
# them), each build's figure and its ratio to the first build's, and the
# geometric mean of the ratios over the programs. Last, the same counts for
# a whole run of the empty script.
# Wall time on a loaded machine swings more than most build options move it;
# these counts do not, so a change that no count favours is not a gain.
# The misses follow where the code lies as much as what it is: code moved
# by an edit elsewhere moves one program's by 10-30% either way, and the
# simulated cache has no prefetch or micro-op cache, so they are read over
# the whole bench and beside pinned wall time, never on one program.
# Usage: bench/compare_builds.sh BUILD_FOLDER BUILD_FOLDER...
# ONLY=name,name... compares only those programs; JOBS=n runs n valgrinds at
# once (half the processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 BUILD_FOLDER BUILD_FOLDER..." >&2; exit 2; }
for build in "$@"; do
  [ -x "$build/Applications/Console/CadrelBasic" ] ||
    { echo "build $build/Applications/Console/CadrelBasic first" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "valgrind not found" >&2; exit 1; }

python3 - "${ONLY:-}" "${JOBS:-$(( ($(nproc) + 1) / 2 ))}" "$@" <<'PY'
import math, os, re, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

only = [name for name in sys.argv[1].split(",") if name]
jobs = int(sys.argv[2])
builds = sys.argv[3:]
scripts = "bench/scripts"
MEASURES = ("instructions", "data reads", "data writes", "branches", "I1 misses")

programs = []
with open("%s/programs.txt" % scripts) as f:
    for line in f:
        if line.startswith("#") or not line.strip():
            continue
        name, cx, _, full, small, large, units, unit = [field.strip() for field in line.split(" | ")]
        programs.append((name, cx, int(full), int(small), int(large), int(units), unit))
unknown = [name for name in only if name not in [p[0] for p in programs]]
if unknown:
    sys.stderr.write("no such program: %s\n" % " ".join(unknown))
    sys.exit(2)
if only:
    programs = [p for p in programs if p[0] in only]


def number(text, pattern):
    found = re.search(pattern + r"\s*([\d,]+)", text)
    return int(found.group(1).replace(",", "")) if found else None


class Failed(Exception):
    pass


def counts(command):
    """Instructions, data reads, data writes, branches and I1 misses of one run."""
    done = subprocess.run(["valgrind", "--tool=cachegrind", "--cache-sim=yes", "--branch-sim=yes",
                           "--I1=32768,8,64", "--cachegrind-out-file=/dev/null"] + command,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    text = done.stderr.decode(errors="replace")
    reads = re.search(r"D\s+refs:\s*[\d,]+\s*\(\s*([\d,]+) rd\s*\+\s*([\d,]+) wr", text)
    found = (number(text, r"I\s+refs:"), reads and int(reads.group(1).replace(",", "")),
             reads and int(reads.group(2).replace(",", "")), number(text, r"Branches:"),
             number(text, r"I1\s+misses:"))
    if done.returncode != 0 or None in found:
        # valgrind's own lines say why (a debug-information format it cannot read, a crash).
        raise Failed("cachegrind failed on %s (exit code %d):\n%s\n"
                     % (" ".join(command), done.returncode, "\n".join(text.splitlines()[-12:])))
    return found


def sized(work, name, pattern, full, count):
    with open("%s/%s.cx" % (scripts, name)) as f:
        text = f.read()
    old = pattern.format(n=full, m=full - 1)
    if text.count(old) != 1:
        sys.stderr.write("%s.cx: '%s' is not there once\n" % (name, old))
        sys.exit(1)
    path = os.path.join(work, "%s_%d.cx" % (name, count))
    with open(path, "w") as f:
        f.write(text.replace(old, pattern.format(n=count, m=count - 1)))
    return path


def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


with tempfile.TemporaryDirectory() as work:
    runs = []
    for name, pattern, full, small, large, units, unit in programs:
        paths = [sized(work, name, pattern, full, n) for n in (small, large)]
        runs += [[build + "/Applications/Console/CadrelBasic", path] for build in builds for path in paths]
    runs += [[build + "/Applications/Console/CadrelBasic", "%s/empty.cx" % scripts] for build in builds]
    with ThreadPoolExecutor(jobs) as pool:
        futures = [pool.submit(counts, run) for run in runs]
        try:
            results = [future.result() for future in futures]
        except Failed as failure:
            for future in futures:
                future.cancel()
            sys.stderr.write(str(failure))
            sys.exit(1)

per_unit = {}  # (program, build) -> the counts a unit
at = 0
for name, pattern, full, small, large, units, unit in programs:
    for build in builds:
        low, high = results[at], results[at + 1]
        per_unit[name, build] = [(h - l) / ((large - small) * units) for l, h in zip(low, high)]
        at += 2
empty = dict(zip(builds, results[at:]))

heads = " ".join("%12s" % os.path.basename(os.path.normpath(build))[-12:] for build in builds)
for index, measure in enumerate(MEASURES):
    print("%s a unit%s" % (measure, "" if index else " (ratios to %s)" % builds[0]))
    print("%-10s %s   %s" % ("program", heads, "ratios"))
    ratios = [[] for _ in builds[1:]]
    for name, *_ , unit in programs:
        figures = [per_unit[name, build][index] for build in builds]
        # (A program missing under one in 1,000 instructions fits the cache:
        # its few misses' ratio says nothing of the build.)
        fits = measure == "I1 misses" and figures[0] * 1000 < per_unit[name, builds[0]][0]
        shown = []
        for column, figure in enumerate(figures[1:]):
            if figures[0] > 0 and figure > 0 and not fits:
                ratios[column].append(figure / figures[0])
                shown.append("%.3f" % (figure / figures[0]))
            else:
                shown.append("-")
        print("%-10s %s   %s" % (name, " ".join("%12.1f" % f for f in figures), " ".join(shown)))
    print("%-10s %s   %s" % ("geomean", " " * (13 * len(builds) - 1),
                             " ".join("%.3f" % geomean(r) if r else "-" for r in ratios)))
    print()
print("empty script, whole run")
print("%-12s %s" % ("", heads))
for index, measure in enumerate(MEASURES):
    print("%-12s %s" % (measure, " ".join("%12d" % empty[build][index] for build in builds)))
PY
