#!/usr/bin/env bash
# Runs the same programs (bench/scripts/<name>.cx and <name>.lua) through
# CadrelBasic and lua5.4, the two taken in turns so that both see the same
# load, and prints side by side for each: the best wall time of several runs
# of the whole process, the ratio Cadrel/Lua, the peak memory of each process
# (its maximum resident set) and that ratio. Every pair must print the same
# last line; a pair that does not is marked.
# The programs: today's five (a counting loop, recursive calls, string
# building, array fill and sum, a mix of calls, text comparisons and array
# updates) and twelve of the shapes document scripts have: a classifier of
# strings with an elseif chain, functions returning markup, a character scan
# through the string functions, an int switch in a loop, globals updated from
# several functions, recursive descent over a string, a keyed-array word
# count, a two-axis string table filled and summed through number conversion,
# nested calls with int and string locals, while loops with break and
# continue, a user-written sort and a float grid; and ten of later shapes
# (programs.txt from layout_void on: void functions and float parameters
# beside their int twins, a chain of small float and int functions, string
# elements moved in a while loop, for loops stepped by j += i, a float
# function over a grid); and six more (from wordjoin on: a line builder
# over a word list with a switch on word lengths, a red-black relaxation of
# a local float grid with loops stepped by expressions, a breadth-first walk
# with a queue in a global array and continue, a heap sort whose sift-down
# is a recursive void function, an FNV hash over text in a dword stirred
# into a qword, a text search through FindInString, GetStringSegment and
# InString); widecalls, calls with dword and qword parameters and results
# beside a float function of a dword counter; and ten written as a new user
# would (from tokenize on: a tokenizer with a switch on character codes, a
# priority queue in a local int array, a float matrix inverted, string
# building with += in nested loops, a state machine in a while loop with
# continue, recursion over a tree kept in global arrays, dword histograms,
# qword bit twiddling, a simulation of globals changed by void functions, a
# text search through SkipWordSpaces, ScanString, CompareStringsNoCase,
# MakeUpperCase and ReplaceInString); and from jsonpp on, ten more of
# kinds not there before (a pretty printer, Dijkstra over a grid, an LRU
# cache, a pattern matcher, a sudoku solver, a grouped CSV report, text
# wrapping with hyphenation, a bank in floats, Huffman coding,
# percolation); and from csvsum on, twelve more written as a new user
# would (a CSV reader of quoted fields building each field by appends, a
# letter filled from a keyed string array, a Caesar shift with run-length
# coding in string functions, trial division in small int functions, the
# longest common subsequence comparing a built-in's text in a test,
# life on a wrapping board of global two-axis arrays, a matrix product,
# an expression generator and shunting-yard evaluator, a doubly linked
# list in parallel global arrays, Roman numerals and weekday names
# returned by string functions, big numbers one digit an element, a
# text of words built by += and its words counted in a keyed array); and
# namegen, names drawn from tables by a generator's values, weighed through
# a keyed table and logged by a string function whose text is dropped; and
# from strpass on, the costs of user calls with texts (a text parameter
# handed back, a text joined onto it, measured, made by FormatString, given
# to a void function) and an inventory read from lines of text by small
# string functions into keyed arrays, with a report built from them; and
# from cksums on, programs written as a new user would, six or four at a
# time, each named in bench/README.md. Then the geometric means of the time
# ratios.
# Sorting 100,000 rows is timed inside each process (SortTable in sort.cx,
# table.sort in sort.lua, both over the rows of one CSV file that
# sort_rows.py writes). Last, the start-up of CadrelBasic on an empty script
# beside Lua's (median of twenty runs), and with CALLGRIND=1 the machine
# instructions of both per unit of each program's work (a loop turn, a call,
# a word...): valgrind's callgrind at two sizes of the program's main count,
# the difference divided by the units between them.
# Usage: bench/script_vs_lua.sh [build folder] [runs]
# ONLY=name,name... runs only those programs (no sort, no geometric means
# over programs left out). The register machine is on unless
# CADREL_REGISTER_MACHINE=0: the first line says which way ran, and the
# Cadrel columns are headed on or off by it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-3}
cadrel="$build/Applications/Console/CadrelBasic"
lua=${LUA:-lua5.4}
[ -x "$cadrel" ] || { echo "build $cadrel first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
command -v "$lua" >/dev/null || { echo "$lua not found" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "GNU time (/usr/bin/time) not found: it measures the peak memory" >&2; exit 1; }
callgrind=0
if [ "${CALLGRIND:-0}" = 1 ]; then
  command -v valgrind >/dev/null && callgrind=1 || echo "valgrind not found: no instruction counts" >&2
fi
# The rows lie in a folder of this run's own, so runs from two trees at once
# do not take each other's file away.
rows_folder=$(mktemp -d)
trap 'rm -rf "$rows_folder"' EXIT
rows_file=$rows_folder/sort_rows.csv
python3 bench/scripts/sort_rows.py "$rows_file"

python3 - "$cadrel" "$lua" "$runs" "$callgrind" "$rows_file" "${ONLY:-}" <<'PY'
import math, os, re, statistics, subprocess, sys, tempfile, time

cadrel, lua, runs, callgrind, rows_file = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "1", sys.argv[5]
only = [name for name in sys.argv[6].split(",") if name]
scripts = "bench/scripts"

# The programs, their main counts and units: programs.txt.
def read_programs():
    programs = []
    with open("%s/programs.txt" % scripts) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, cx, lua_text, full, small, large, units, unit = [field.strip() for field in line.split(" | ")]
            programs.append((name, cx, lua_text, int(full), int(small), int(large), int(units), unit))
    return programs


PROGRAMS = read_programs()
TODAY = 5
# The programs from layout_void on: shapes written later than the twelve
# (void and float functions beside their int twins, chains of calls, string
# moves in a while loop, stepped for loops, a float function over a grid).
FIRST_NEW = next((k for k, p in enumerate(PROGRAMS) if p[0] == "layout_void"), len(PROGRAMS))
# And the six from wordjoin on, written after those.
FIRST_UNSEEN = next((k for k, p in enumerate(PROGRAMS) if p[0] == "wordjoin"), len(PROGRAMS))
# And the ten from tokenize on, written as a new user would.
FIRST_FRESH = next((k for k, p in enumerate(PROGRAMS) if p[0] == "tokenize"), len(PROGRAMS))
# And the ten from jsonpp on, of kinds not seen before them.
FIRST_KINDS = next((k for k, p in enumerate(PROGRAMS) if p[0] == "jsonpp"), len(PROGRAMS))
if only:
    unknown = [name for name in only if name not in [p[0] for p in PROGRAMS]]
    if unknown:
        sys.stderr.write("no such program: %s\n" % " ".join(unknown))
        sys.exit(2)
    PROGRAMS = [p for p in PROGRAMS if p[0] in only]


def run_once(cmd):
    """Wall time, peak resident memory (KB) and last output line of one run.
    GNU time starts the program: a process forked from this interpreter
    would start with the interpreter's resident pages as its peak."""
    with tempfile.TemporaryDirectory() as work:
        peak_file = os.path.join(work, "peak")
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file] + cmd,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        took = time.perf_counter() - start
        with open(peak_file) as f:
            peak = int(f.read().split()[-1])
    text = done.stdout.decode(errors="replace").replace("\r", "").strip()
    if done.returncode != 0:
        sys.stderr.write("%s failed (%d):\n%s\n" % (" ".join(cmd), done.returncode, text))
        sys.exit(1)
    return took, peak, text.splitlines()[-1] if text else ""


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def row(*cells):
    print("%-10s %9s %9s %6s %9s %9s %6s   %s" % cells)


machine = "off" if os.environ.get("CADREL_REGISTER_MACHINE") == "0" else "on"
print("load: %s, runs: %d, register machine %s" % (load(), runs, machine))
row("program", "c_%s_s" % machine, "lua_s", "ratio", "c_%s_MB" % machine, "lua_MB", "ratio", "last line (cadrel / lua, one when the same)")
ratios, memory_ratios, differ = [], [], []
for name, *_ in PROGRAMS:
    best = {"c": None, "l": None}
    peak = {"c": 0, "l": 0}
    line = {}
    commands = {"c": [cadrel, "%s/%s.cx" % (scripts, name)], "l": [lua, "%s/%s.lua" % (scripts, name)]}
    for _ in range(runs):
        for side in ("c", "l"):
            took, rss, last = run_once(commands[side])
            best[side] = took if best[side] is None else min(best[side], took)
            peak[side] = max(peak[side], rss)
            line[side] = last
    ratio = best["c"] / best["l"]
    memory = peak["c"] / peak["l"]
    ratios.append(ratio)
    memory_ratios.append(memory)
    shown = line["c"] if line["c"] == line["l"] else "DIFFERENT: %s / %s" % (line["c"], line["l"])
    if line["c"] != line["l"]:
        differ.append(name)
    row(name, "%.3f" % best["c"], "%.3f" % best["l"], "%.2f" % ratio, "%.1f" % (peak["c"] / 1024),
        "%.1f" % (peak["l"] / 1024), "%.2f" % memory, shown[:70])

def geomean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


if only:
    print("geometric mean of the time ratios of these %d: %.2f" % (len(ratios), geomean(ratios)))
else:
    # Sorting: the same 100,000 rows, the sort alone timed inside each process.
    # sort.cx names the rows' file in a define: run a copy naming this run's.
    sort_cx = os.path.join(os.path.dirname(rows_file), "sort.cx")
    with open("%s/sort.cx" % scripts) as f, open(sort_cx, "w") as out:
        out.write(re.sub(r'#define rows_file "[^"]*"', '#define rows_file "%s"' % rows_file, f.read()))
    c_took, c_rss, c_line = run_once([cadrel, sort_cx])
    l_took, l_rss, l_line = run_once([lua, "%s/sort.lua" % scripts, rows_file])
    sort_ratio = float(c_line.split()[0]) / float(l_line.split()[0])
    row("sort", c_line.split()[0], "%.3f" % float(l_line.split()[0]), "%.2f" % sort_ratio, "%.1f" % (c_rss / 1024),
        "%.1f" % (l_rss / 1024), "%.2f" % (c_rss / l_rss), "100000 rows, the sort alone")
    user = ratios[TODAY:FIRST_NEW]
    print("geometric mean of the time ratios: the twelve user programs %.2f (worst %.2f, %s), all %d %.2f"
          % (geomean(user), max(user), PROGRAMS[TODAY + user.index(max(user))][0], len(ratios) + 1,
             geomean(ratios + [sort_ratio])))
    later = ratios[FIRST_NEW:]
    if later:
        print("geometric mean of the time ratios of the %d later shapes: %.2f (worst %.2f, %s)"
              % (len(later), geomean(later), max(later), PROGRAMS[FIRST_NEW + later.index(max(later))][0]))
    unseen = ratios[FIRST_UNSEEN:]
    if unseen:
        print("geometric mean of the time ratios of the %d from wordjoin on: %.2f (worst %.2f, %s)"
              % (len(unseen), geomean(unseen), max(unseen), PROGRAMS[FIRST_UNSEEN + unseen.index(max(unseen))][0]))
    fresh = ratios[FIRST_FRESH:]
    if fresh:
        print("geometric mean of the time ratios of the %d from tokenize on: %.2f (worst %.2f, %s)"
              % (len(fresh), geomean(fresh), max(fresh), PROGRAMS[FIRST_FRESH + fresh.index(max(fresh))][0]))
    kinds = ratios[FIRST_KINDS:]
    if kinds:
        print("geometric mean of the time ratios of the %d from jsonpp on: %.2f (worst %.2f, %s)"
              % (len(kinds), geomean(kinds), max(kinds), PROGRAMS[FIRST_KINDS + kinds.index(max(kinds))][0]))
print("peak memory ratio: geometric mean %.2f, worst %.2f (%s)"
      % (geomean(memory_ratios), max(memory_ratios), PROGRAMS[memory_ratios.index(max(memory_ratios))][0]))
if differ:
    print("programs whose last lines differ: %s" % " ".join(differ))

# Start-up: CadrelBasic on an empty script and Lua on an empty chunk,
# median of twenty runs each.
def median_ms(cmd):
    times = []
    for _ in range(20):
        start = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000


c_ms = median_ms([cadrel, "%s/empty.cx" % scripts])
l_ms = median_ms([lua, "-e", ""])
print("start-up on an empty script (median of 20): CadrelBasic %.1f ms, Lua %.1f ms, ratio %.2f (aim: under 10 ms)"
      % (c_ms, l_ms, c_ms / l_ms))

if not callgrind:
    sys.exit(1 if differ else 0)

# Instructions per unit of work: the difference of two sizes of each
# program's main count, for both languages.
def instructions(cmd):
    done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    found = re.search(r"refs:\s*([\d,]+)", done.stderr.decode(errors="replace"))
    if done.returncode != 0 or not found:
        sys.stderr.write("callgrind failed on %s\n" % " ".join(cmd))
        sys.exit(1)
    return int(found.group(1).replace(",", ""))


def sized(work, name, extension, pattern, full, count):
    with open("%s/%s.%s" % (scripts, name, extension)) as f:
        text = f.read()
    old = pattern.format(n=full, m=full - 1)
    if text.count(old) != 1:
        sys.stderr.write("%s.%s: '%s' is not there once\n" % (name, extension, old))
        sys.exit(1)
    path = os.path.join(work, "%s_%d.%s" % (name, count, extension))
    with open(path, "w") as f:
        f.write(text.replace(old, pattern.format(n=count, m=count - 1)))
    return path


print()
print("%-10s %12s %12s %6s   %s" % ("program", "cadrel_%s" % machine, "lua_ins", "ratio",
                                   "machine instructions per unit (callgrind)"))
with tempfile.TemporaryDirectory() as work:
    for name, cx_pattern, lua_pattern, full, small, large, units, unit in PROGRAMS:
        per = {}
        for side, pattern, extension, program in (("c", cx_pattern, "cx", cadrel), ("l", lua_pattern, "lua", lua)):
            counts = [instructions([program, sized(work, name, extension, pattern, full, n)]) for n in (small, large)]
            per[side] = (counts[1] - counts[0]) / ((large - small) * units)
        print("%-10s %12.0f %12.0f %6.2f   %s" % (name, per["c"], per["l"], per["c"] / per["l"], unit))
sys.exit(1 if differ else 0)
PY
