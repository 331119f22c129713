#!/usr/bin/env bash
# Where a bench program's instruction cache misses fall in CadrelBasic's code,
# and how densely the code it runs fills the cache lines it touches. Runs the
# program under callgrind's cache simulation (32 KB, 8-way, 64-byte lines:
# the first-level instruction cache of the machines the bench is timed on)
# with a cost for each instruction, then prints:
# - the lines (64 bytes) the run touched at all, and those carrying more than
#   1e-5 and 1e-4 of its instructions (its working set, against the cache's
#   512 lines), with the share of those lines' bytes the run executed;
# - for the functions missing most, their misses, size, hot lines and the
#   share of those lines' bytes executed (a hot function whose lines are
#   half used is one whose cold branches lie among its hot ones).
# A release build carries no line tables, so the figures are by function
# and address; objdump of the hot addresses tells the rest.
# Usage: bench/icache_lines.sh CADREL_BASIC PROGRAM.cx [FUNCTIONS_SHOWN]
# KEEP=file keeps callgrind's output there (and reads it again if present).
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 CADREL_BASIC PROGRAM.cx [FUNCTIONS_SHOWN]" >&2; exit 2; }
binary=$1 program=$2 shown=${3:-30}
command -v valgrind >/dev/null || { echo "valgrind not found" >&2; exit 1; }
out=${KEEP:-$(mktemp)}
if [ ! -s "$out" ]; then
  valgrind --tool=callgrind --cache-sim=yes --dump-instr=yes --I1=32768,8,64 --D1=32768,8,64 \
    --LL=8388608,16,64 --callgrind-out-file="$out" "$binary" "$program" >/dev/null 2>&1
fi
addresses=$(mktemp)
trap 'rm -f "$addresses"; [ -n "${KEEP:-}" ] || rm -f "$out"' EXIT
objdump -d --no-show-raw-insn "$binary" | awk '/^ *[0-9a-f]+:\t/ { sub(":", "", $1); print $1 }' >"$addresses"

python3 - "$binary" "$out" "$addresses" "$shown" <<'PY'
import bisect, collections, subprocess, sys

binary, profile, addresses, shown = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
symbols = []
for line in subprocess.run(["nm", "-S", "-C", binary], capture_output=True, text=True).stdout.splitlines():
    fields = line.split(None, 3)
    if len(fields) == 4 and fields[2] in "tTwW":
        symbols.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
symbols.sort()
starts = [s[0] for s in symbols]
starts_of_instructions = sorted(int(a, 16) for a in open(addresses))

def function_of(address):
    i = bisect.bisect_right(starts, address) - 1
    if i >= 0 and address < symbols[i][0] + symbols[i][1]:
        return symbols[i]
    return (0, 0, "(outside the program: the C library's)")

def size_of(address):
    i = bisect.bisect_right(starts_of_instructions, address)
    return starts_of_instructions[i] - address if i < len(starts_of_instructions) else 1

# callgrind's positions are "instr line" with --dump-instr=yes; each may be
# absolute, relative (+n, -n) or the same (*). The line after calls= holds
# the call's inclusive cost, which is not this address's own.
instructions = collections.Counter()
misses = collections.Counter()
position = 0
call_cost_next = False
fetch = miss = None
for line in open(profile):
    if line.startswith("events:"):
        events = line.split()[1:]
        fetch, miss = events.index("Ir"), events.index("I1mr")
        continue
    first = line[:1]
    if first.isdigit() or first in "+-*":
        fields = line.split()
        where = fields[0]
        if where.startswith("0x"):
            position = int(where, 16)
        elif where[0] in "+-":
            position += int(where, 0)
        elif where != "*":
            position = int(where)
        if call_cost_next:
            call_cost_next = False
            continue
        costs = fields[2:]
        if len(costs) > fetch:
            instructions[position] += int(costs[fetch])
        if len(costs) > miss:
            misses[position] += int(costs[miss])
    elif line.startswith("calls="):
        call_cost_next = True

total_instructions = sum(instructions.values())
total_misses = sum(misses.values()) or 1
line_instructions = collections.Counter()
line_bytes = collections.Counter()
line_misses = collections.Counter()
line_first = {}  # a line's first address run, which names its function
for address, count in sorted(instructions.items()):
    if count:
        line_instructions[address >> 6] += count
        line_bytes[address >> 6] += size_of(address)
        line_first.setdefault(address >> 6, address)
for address, count in misses.items():
    line_misses[address >> 6] += count

print("%d instructions, %d I1 misses (%.1f per 1,000), %d lines touched" %
      (total_instructions, total_misses, 1000.0 * total_misses / max(total_instructions, 1), len(line_instructions)))
for share in (1e-5, 1e-4):
    hot = [l for l, count in line_instructions.items() if count > share * total_instructions]
    used = sum(min(64, line_bytes[l]) for l in hot)
    print("lines over %g of the instructions: %d (%.1f KB), %.0f%% of their bytes run, %.1f%% of the misses" %
          (share, len(hot), len(hot) / 16.0, 100.0 * used / max(64 * len(hot), 1),
           100.0 * sum(line_misses[l] for l in hot) / total_misses))

per_function = collections.defaultdict(lambda: [0, 0, 0])  # misses, hot lines, bytes run on them
for l, count in line_instructions.items():
    start, size, name = function_of(line_first[l])
    entry = per_function[(name, size)]
    entry[0] += line_misses[l]
    if count > 1e-5 * total_instructions:
        entry[1] += 1
        entry[2] += min(64, line_bytes[l])
print("%9s %5s %6s %5s %5s  %s" % ("I1 misses", "share", "bytes", "hot", "used", "function"))
for (name, size), (m, hot, used) in sorted(per_function.items(), key=lambda kv: -kv[1][0])[:shown]:
    # (Code outside the program has no sizes here: its share run is not known.)
    run = "%4.0f%%" % (100.0 * used / max(64 * hot, 1)) if size else "    -"
    print("%9d %4.1f%% %6d %5d %s  %s" % (m, 100.0 * m / total_misses, size, hot, run, name[:100]))
PY
