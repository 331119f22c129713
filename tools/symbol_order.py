#!/usr/bin/env python3
"""Writes the order in which the linker lays out CadrelBasic's functions and data.

The program is run under valgrind's callgrind on an empty script and on the
benchmark programs of bench/scripts at their small counts (with the register
machine on, as they run by default), each script named by its file name from
its folder as users run it; every function of the program that ran is
listed: first the few the programs spend most of their instructions in (the
engine's loop and its calls, hottest first; with SYMBOL_ORDER_TRIES set, in
the order under which the code lines each program runs over and over, told
by its runs at its two small counts, share the instruction cache's sets
least), then the others that ran at start-up, then the rest: first those
that more of the programs ran, and among those the ones the programs spent
more instructions in (tools/symbol_order_growth.cx is run too, for the code
of data that outgrows its pools' first blocks, which the programs at their
small counts never reach), those that the same programs run together; then
the parts the compiler split off the listed functions as unlikely (their
.cold parts), which the programs at their full counts take now and then;
last the functions none of the runs reached that the listed code calls or
names, and those these call, grouped by object file (the engine's run-time
objects first): a program of a shape no profile ran finds the few such
functions it runs in a few windows after the listed code, not one window
each anywhere in the program.
Laid out in this order, the code that every run executes lies on a few
pages together instead of on pages spread over the whole program, so that a
run maps and faults in fewer of them; and a program of a few statements (a
recursive function, a loop) runs code near the head of that list, so that
the pages the kernel maps around each fault (and which count as the
process's memory) hold little that the run does not need. Functions left out (never run here)
follow in the linker's own order; a name the program no longer has is
skipped by the linker.

The kernel maps a program's file in windows of 64 KB around each page a run
faults in, and every window a run touches counts whole as its memory. With
SYMBOL_ORDER_WINDOWS=1 the order is made for few windows a run: the hot
functions that start-up runs come last among the hot ones, beside the rest
of start-up's code; then come those that every program runs besides; and
the rest is shared out among the windows that follow so that the functions
each program runs lie in as few of them as can be found.

Then the data the empty script reads or writes (valgrind's lackey traces its
loads and stores), in the order first touched, those of a page or more after
the others: the variables that start-up and the static initialisers set, and
the constant tables they read, lie together at the head of their sections
instead of one or two on each of many pages, each of which is a page fault (a
copy, for written pages) at start.
Then the data that one of the benchmark programs (mixed, at a few items:
calls, texts, arrays and loops) touches besides: the tables the engine reads
as it runs statements. Then the small constant tables that the listed code
addresses (switch tables, lookup tables) in the order of that code, for the
code that those two runs do not reach. Last the data of a page or more that
those runs touch, after all the small data.

Usage: tools/symbol_order.py [build folder] [output file]
SYMBOL_ORDER_PROFILES=file keeps the runs in that file and, when it is there,
reads them from it instead of running the programs again (for the same build).
SYMBOL_ORDER_LEAVE_OUT=name,name makes the order without those programs' runs,
to measure it on programs it has not seen.
"""
import bisect
import concurrent.futures
import json
import os
import random
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "bench", "scripts")
GROWTH = os.path.join(ROOT, "tools", "symbol_order_growth.cx")


def run_as_users_do(command, script, environment=None):
    """Runs command with the script named as users name it: by its file name,
    from its own folder (a relative name takes start-up through the current
    folder)."""
    subprocess.run(command + [os.path.basename(script)], cwd=os.path.dirname(os.path.abspath(script)),
                   env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


_code_symbols = {}


def code_symbols(program):
    """The program's code symbols (local ones among them) by start address."""
    if program not in _code_symbols:
        table = {}
        for line in subprocess.run(["nm", "--defined-only", program], capture_output=True, text=True).stdout.splitlines():
            fields = line.split()
            if len(fields) == 3 and fields[1] in "tTwW":
                table.setdefault(int(fields[0], 16), fields[2])
        _code_symbols[program] = table
    return _code_symbols[program]


def code_symbol_at(program, address):
    """The code symbol that starts at an address callgrind gives (valgrind
    maps a position-independent program at one of a few fixed addresses),
    or None."""
    table = code_symbols(program)
    for base in (0, 0x108000, 0x400000, 0x4000000):
        if address - base in table:
            return table[address - base]
    return None


def self_costs(program, script, environment=None, counts=None):
    """The instructions spent in each of the program's own functions (mangled
    names) in one run, in the order callgrind first met them. With counts (a
    dictionary), also how often each instruction ran, by the address
    callgrind gives it (those of the shared libraries too)."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        by_instruction = ["--dump-instr=yes"] if counts is not None else []
        run_as_users_do(["valgrind", "--tool=callgrind", "--demangle=no"] + by_instruction +
                        ["--callgrind-out-file=" + out, program], script, environment)
        names, objects, costs = {}, {}, {}
        own = os.path.basename(program)
        current_object = current_function = None
        skip_next = False
        # With the instructions' addresses, a cost line starts with the
        # address (absolute, or relative to the last: +n, -n, * for the
        # same), then the source line, then the cost.
        cost_field = 2 if counts is not None else 1
        address = 0
        with open(out, errors="replace") as f:
            for line in f:
                line = line.rstrip("\n")
                found = re.match(r"^(c?ob|c?fn|c?fl|fi|fe)=\((\d+)\)(?: (.*))?$", line)
                if found:
                    kind, number, name = found.groups()
                    table = objects if kind.endswith("ob") else names if kind.endswith("fn") else None
                    if table is not None and name:
                        # A recursion level is shown as a suffix: 'name'2.
                        table[number] = re.sub(r"'\d+$", "", name)
                    if kind.endswith("fn") and name and name.startswith("0x"):
                        # Code callgrind names by its address: the start-up
                        # files' own functions (frame_dummy and the like),
                        # local symbols the linker orders as any other;
                        # code without a symbol is nothing to order.
                        table[number] = code_symbol_at(program, int(name, 16))
                    elif kind.endswith("fn") and name == "(below main)":
                        table[number] = "_start" if "_start" in code_symbols(program).values() else None
                    if kind == "ob":
                        current_object = objects.get(number, "")
                    elif kind == "fn":
                        current_function = names.get(number) if current_object.endswith(own) else None
                        if current_function is not None:
                            costs.setdefault(current_function, 0)
                    continue
                if line.startswith("calls="):
                    skip_next = True
                    continue
                if line and (line[0].isdigit() or line[0] in "+-*"):
                    fields = line.split()
                    if counts is not None:
                        place = fields[0]
                        if place[0] in "+-":
                            step = int(place[1:], 0)
                            address += step if place[0] == "+" else -step
                        elif place != "*":
                            address = int(place, 0)
                    if skip_next:
                        skip_next = False
                        continue
                    if len(fields) > cost_field:
                        if counts is not None:
                            counts[address] = counts.get(address, 0) + int(fields[cost_field])
                        if current_function is not None:
                            costs[current_function] += int(fields[cost_field])
        return costs


def data_touched(program, script, environment=None):
    """The program's data symbols (mangled names) that one run reads or
    writes, in the order first touched."""
    entry = None
    sections = []
    for line in subprocess.run(["readelf", "-hSW", program], capture_output=True, text=True).stdout.splitlines():
        found = re.search(r"Entry point address:\s+0x([0-9a-f]+)", line)
        if found:
            entry = int(found.group(1), 16)
        found = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+\S+\s+(\S*)", line)
        if found and "A" in found.group(4) and "X" not in found.group(4) and int(found.group(2), 16):
            sections.append((int(found.group(2), 16), int(found.group(2), 16) + int(found.group(3), 16)))
    symbols = []
    for line in subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True, text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "bBdDrRVu":
            start, size = int(fields[0], 16), int(fields[1], 16)
            if size and any(low <= start < high for low, high in sections):
                symbols.append((start, start + size, fields[3]))
    symbols.sort()
    starts = [symbol[0] for symbol in symbols]
    order, seen = [], set()
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "lackey.txt")
        run_as_users_do(["valgrind", "--tool=lackey", "--trace-mem=yes", "--log-file=" + log, program], script,
                        environment)
        # valgrind maps a position-independent program at a fixed address;
        # the program's first instruction tells which (none for a program
        # linked at its own address).
        base = None
        with open(log) as f:
            lines = f.read().splitlines()
        executed = {int(line[3:].split(",")[0], 16) for line in lines if line.startswith("I  ")}
        for candidate in (0, 0x108000, 0x400000, 0x4000000):
            if candidate + entry in executed:
                base = candidate
        if base is None:
            return []
        for line in lines:
            if len(line) < 3 or line[0] != " " or line[1] not in "LSM":
                continue
            at = int(line[3:].split(",")[0], 16) - base
            index = bisect.bisect_right(starts, at) - 1
            if index >= 0 and at < symbols[index][1] and symbols[index][2] not in seen:
                seen.add(symbols[index][2])
                order.append(symbols[index][2])
    # Those of a page or more after the others: a large record of which the
    # run touches a few fields would otherwise push the small variables that
    # come after it onto pages of their own.
    size = {symbol[2]: symbol[1] - symbol[0] for symbol in symbols}
    return [name for name in order if size[name] < 4096] + [name for name in order if size[name] >= 4096]


def data_sizes(program):
    """The size of each of the program's data symbols (mangled names)."""
    sizes = {}
    for line in subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True, text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "bBdDrRVu":
            sizes.setdefault(fields[3], int(fields[1], 16))
    return sizes


def code_objects(build):
    """The object file each code symbol of the build was compiled into (its
    path in the build folder), by mangled name: an inline function or a
    template's instance compiled into several counts for the first of them
    by path, the tests' own objects left out."""
    files = []
    for folder, _, names in os.walk(build):
        if "CMakeFiles" in folder and os.sep + "tests" + os.sep not in os.sep + os.path.relpath(folder, build) + os.sep:
            files += [os.path.relpath(os.path.join(folder, name), build) for name in names if name.endswith(".o")]
    files.sort()
    objects = {}
    for first in range(0, len(files), 200):
        listing = subprocess.run(["nm", "-A", "--defined-only"] + files[first:first + 200], cwd=build,
                                 capture_output=True, text=True).stdout
        for line in listing.splitlines():
            path, _, rest = line.partition(".o:")
            fields = rest.split()
            if len(fields) == 3 and fields[1] in "tTwW":
                objects.setdefault(fields[2], path + ".o")
    return objects


def code_references(program):
    """The functions each of the program's functions calls, jumps to or
    takes the address of (a table of handlers it reads among them), by
    mangled name."""
    references, current = {}, None
    disassembly = subprocess.Popen(["objdump", "-d", "--no-show-raw-insn", program], stdout=subprocess.PIPE, text=True,
                                   errors="replace")
    for line in disassembly.stdout:
        found = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if found:
            current = references.setdefault(found.group(1), set())
            continue
        if current is not None and "<" in line:
            current.update(re.findall(r"<([^>+]+)(?:\+0x[0-9a-f]+)?>", line.split("\t", 2)[-1]))
    disassembly.wait()
    return references


def constants_read(program, functions):
    """The small constant data (under a page: a function's switch tables,
    its lookup tables) that the code of the listed functions addresses, in
    the order of the functions: the tables of the code that only some
    programs run, which the traces of two runs never meet."""
    constants = {}
    for line in subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True, text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "rR" and int(fields[1], 16) < 4096:
            constants.setdefault(fields[3], True)
    wanted = set(functions)
    read = {}
    current = None
    disassembly = subprocess.Popen(["objdump", "-d", "--no-show-raw-insn", program], stdout=subprocess.PIPE, text=True,
                                   errors="replace")
    for line in disassembly.stdout:
        found = re.match(r"^[0-9a-f]+ <(.+)>:$", line)
        if found:
            current = found.group(1) if found.group(1) in wanted else None
            if current is not None:
                read.setdefault(current, [])
            continue
        if current is not None and "#" in line:
            found = re.search(r"# [0-9a-f]+ <([^>+]+)(?:\+0x[0-9a-f]+)?>", line)
            if found and found.group(1) in constants:
                read[current].append(found.group(1))
    disassembly.wait()
    order, seen = [], set()
    for function in functions:
        for name in read.get(function, ()):
            if name not in seen:
                seen.add(name)
                order.append(name)
    return order


# The first-level instruction cache the hot code is laid out for (AMD's
# and Intel's cores alike: 32 KB, 8 ways of 64-byte lines).
CACHE_LINE, CACHE_SETS, CACHE_WAYS = 64, 64, 8


def code_layout(program):
    """The program's functions as the linker laid them out: (start, size,
    alignment) by mangled name. The alignment is read from the gaps: a
    function starts at a multiple of 16 unless the gap before it shows a
    larger one (the engine's loop asks for 256)."""
    table = []
    for line in subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True, text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "tTwW" and int(fields[1], 16) and not fields[3].endswith(".localalias"):
            table.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    table.sort()
    layout, end = {}, None
    for start, size, name in table:
        alignment = 16
        if start % 16 or (end is not None and start - end > 15):
            alignment = min(start & -start, 4096)
        layout.setdefault(name, (start, size, alignment))
        end = start + size
    return layout


def steady_lines(program, layout, moved, first, second):
    """The code lines one program runs over and over: from two runs at two
    of its counts (instruction counts by address), the executions the second
    made beyond the first (start-up and compiling cancel out), as a heat per
    line (the most any of its instructions ran, against the program's
    hottest), lines under a thousandth of that left out. Returned as the
    lines that stay where they are (by line number: those of the shared
    libraries too, which the system maps at a page boundary, so their cache
    sets are the same in every run), the addresses of the program's code
    after the functions of moved (which moves with the end of those), and
    the offsets within the functions of moved that the order places."""
    names = sorted((layout[name][0], layout[name][0] + layout[name][1], name) for name in moved)
    starts = [entry[0] for entry in names]
    grown = {address: count - first.get(address, 0) for address, count in second.items() if count > first.get(address, 0)}
    if not grown:
        return {}, {}, {}
    hottest = max(grown.values())
    wanted = [address for address, count in grown.items() if count >= hottest / 1000]
    # valgrind maps a position-independent program at one of a few
    # addresses: the one under which most functions' first instructions
    # ran.
    entries = {entry[0] for entry in layout.values()}
    base = max((0, 0x108000, 0x400000, 0x4000000), key=lambda b: sum(1 for a in wanted if a - b in entries))
    moved_end = max(entry[1] for entry in names)
    code_end = max(start + size for start, size, _ in layout.values())
    fixed, after, placed = {}, {}, {}
    for address in wanted:
        heat = grown[address] / hottest
        index = bisect.bisect_right(starts, address - base) - 1
        if index >= 0 and address - base < names[index][1]:
            offsets = placed.setdefault(names[index][2], {})
            offset = address - base - names[index][0]
            offsets[offset] = max(offsets.get(offset, 0.0), heat)
        elif moved_end <= address - base < code_end:
            after[address] = max(after.get(address, 0.0), heat)
        else:
            line = address // CACHE_LINE
            fixed[line] = max(fixed.get(line, 0.0), heat)
    return fixed, list(after.items()), {name: list(offsets.items()) for name, offsets in placed.items()}


def order_for_cache(layout, hot, programs, evaluations):
    """The hot functions in an order under which the lines each program runs
    over and over share the instruction cache's sets least. A line stays in
    its set from one run of it to the next unless as many other lines of the
    set as it has ways run in between: all those hotter than it, about, and
    of the cooler ones their heat against its own. The cost of an order is
    the heat of the lines so pushed out, summed over the sets and the
    programs (each program's own lines, with the libraries' where they lie).
    The hottest function stays first (where the order puts the code's
    start); the others are swapped and moved about, a move kept when it
    costs no more, for a fixed number of tries (the same order every time
    from the same profiles)."""
    start = min(layout[name][0] for name in hot)
    end = max(layout[name][0] + layout[name][1] for name in hot)

    def places(order):
        at, where = start, {}
        for name in order:
            _, size, alignment = layout[name]
            at = (at + alignment - 1) // alignment * alignment
            where[name] = at
            at += size
        return where, at

    def cost(order):
        where, new_end = places(order)
        # The code after them moves with their end (its functions start at
        # multiples of 16).
        shift = (new_end + 15) // 16 * 16 - (end + 15) // 16 * 16
        total = 0.0
        for fixed, after, placed in programs:
            lines = dict(fixed)
            for address, heat in after:
                line = (address + shift) // CACHE_LINE
                if lines.get(line, 0.0) < heat:
                    lines[line] = heat
            for name, offsets in placed.items():
                at = where[name]
                for offset, heat in offsets:
                    line = (at + offset) // CACHE_LINE
                    if lines.get(line, 0.0) < heat:
                        lines[line] = heat
            sets = {}
            for line, heat in lines.items():
                sets.setdefault(line % CACHE_SETS, []).append(heat)
            for heats in sets.values():
                if len(heats) > CACHE_WAYS:
                    heats.sort(reverse=True)
                    cooler = sum(heats)
                    for hotter, heat in enumerate(heats):
                        cooler -= heat
                        between = hotter + cooler / heat
                        if between > CACHE_WAYS - 1:
                            total += heat * min(1.0, between - (CACHE_WAYS - 1))
        return total

    best = list(hot)
    lowest = first = cost(best)
    choose = random.Random(7)
    for _ in range(evaluations if len(best) > 2 else 0):
        trial = list(best)
        i, j = choose.randrange(1, len(trial)), choose.randrange(1, len(trial))
        if choose.random() < 0.5:
            trial[i], trial[j] = trial[j], trial[i]
        else:
            trial.insert(j, trial.pop(i))
        spent = cost(trial)
        if spent <= lowest:
            best, lowest = trial, spent
    return best, first, lowest


# The kernel maps a program's file in windows of 64 KB around each page a
# run faults in, and each window counts whole as the run's memory.
WINDOW = 65536


def text_start(program):
    """The address of the program's .text section, where the linker puts
    the listed functions first."""
    for line in subprocess.run(["readelf", "-SW", program], capture_output=True, text=True).stdout.splitlines():
        found = re.match(r"\s*\[\s*\d+\]\s+\.text\s+\S+\s+([0-9a-f]+)", line)
        if found:
            return int(found.group(1), 16)
    return 0


def padded_size(layout, name):
    """A function's size with the gap to the next one: functions start at
    multiples of 16 (the few that ask for more are told from the gaps of the
    layout at hand, which another order changes, so that they are not
    counted: the same profiles then give the same order whatever the order
    the program was linked in)."""
    return (layout[name][1] + 15) // 16 * 16 if name in layout else 0


def pack_windows(functions, size, used_by, first_room, tries):
    """The functions (in a first order) shared out among windows laid end to
    end, the first of first_room bytes and the others of WINDOW, so that the
    windows each program's functions lie in (used_by: the programs that run
    each) are as few as can be found: starting from the first order filled
    in, a function is moved to another window with room for it, or swapped
    with one of a full window's, whenever that costs the programs no more
    windows, for a fixed number of tries (the same windows every time from
    the same profiles). Returned as the windows' functions, each window's in
    the first order."""
    rooms, fills, where = [first_room], [0], {}
    for name in functions:
        if fills[-1] + size[name] > rooms[-1] and fills[-1]:
            rooms.append(WINDOW)
            fills.append(0)
        where[name] = len(rooms) - 1
        fills[-1] += size[name]
    # One window more, so that the full ones can give up a function.
    rooms.append(WINDOW)
    fills.append(0)
    held = [{} for _ in rooms]
    for name in functions:
        for user in used_by[name]:
            held[where[name]][user] = held[where[name]].get(user, 0) + 1

    def cost_of_move(name, to):
        """The windows the programs gain (or, below zero, lose) by the move."""
        here = held[where[name]]
        return sum((user not in held[to]) - (here[user] == 1) for user in used_by[name])

    def move(name, to):
        here = held[where[name]]
        for user in used_by[name]:
            here[user] -= 1
            if not here[user]:
                del here[user]
            held[to][user] = held[to].get(user, 0) + 1
        fills[where[name]] -= size[name]
        fills[to] += size[name]
        where[name] = to

    choose = random.Random(7)
    for _ in range(tries if len(functions) > 1 else 0):
        name = functions[choose.randrange(len(functions))]
        origin = where[name]
        other = None
        if choose.random() < 0.5:
            to = choose.randrange(len(rooms))
        else:
            other = functions[choose.randrange(len(functions))]
            to = where[other]
        if to == origin:
            continue
        if fills[to] + size[name] <= rooms[to]:
            if cost_of_move(name, to) <= 0:
                move(name, to)
            continue
        if other is None or fills[origin] - size[name] + size[other] > rooms[origin] or \
                fills[to] - size[other] + size[name] > rooms[to]:
            continue
        cost = cost_of_move(name, to)
        move(name, to)
        cost += cost_of_move(other, origin)
        move(other, origin)
        if cost > 0:
            move(other, to)
            move(name, origin)
    windows = [[] for _ in rooms]
    for name in functions:
        windows[where[name]].append(name)
    return windows


def program_at(work, name, cx, full, count):
    """The benchmark program name with its main count set to count, written
    into the folder work; its path."""
    with open(os.path.join(SCRIPTS, name + ".cx")) as f:
        text = f.read()
    text = text.replace(cx.format(n=full, m=int(full) - 1), cx.format(n=count, m=int(count) - 1))
    path = os.path.join(work, name + ".cx")
    with open(path, "w") as f:
        f.write(text)
    return path


def profile_runs(program, environment, programs, tries):
    """The runs the order is made from: the functions start-up runs (in the
    order first met), each benchmark program's instructions by function
    (with tries, and how often each instruction ran at its two small
    counts), those of tools/symbol_order_growth.cx, and the data the empty
    script and a small run of mixed touch."""
    runs = {"start_up": list(self_costs(program, os.path.join(SCRIPTS, "empty.cx"), environment))}
    with tempfile.TemporaryDirectory() as work:
        paths = []
        larger = os.path.join(work, "larger")
        os.mkdir(larger)
        for line in programs:
            name, cx, _, full, small, second, _, _ = [field.strip() for field in line.split(" | ")]
            paths.append((name, program_at(work, name, cx, full, small), program_at(larger, name, cx, full, second)))

        def profile(entry):
            if not tries:
                return entry[0], self_costs(program, entry[1], environment), {}, {}
            first, second = {}, {}
            costs = self_costs(program, entry[1], environment, first)
            self_costs(program, entry[2], environment, second)
            return entry[0], costs, first, second

        # As users run them: the register machine on. The runs are
        # independent, so a few go at once (SYMBOL_ORDER_JOBS, 4 by default).
        jobs = max(1, int(os.environ.get("SYMBOL_ORDER_JOBS", "4")))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            runs["profiles"] = list(pool.map(profile, paths))
        runs["growth"] = self_costs(program, GROWTH, environment)
        runs["data"] = data_touched(program, os.path.join(SCRIPTS, "empty.cx"), environment)
        mixed = next(line for line in programs if line.startswith("mixed "))
        name, cx, _, full, _, _, _, _ = [field.strip() for field in mixed.split(" | ")]
        runs["mixed_data"] = data_touched(program, program_at(work, name, cx, full, 20), environment)
    return runs


def code_nearby(program, build, order, share, layout):
    """The functions no profile ran (outside order) within two calls of the
    listed code: those the listed code calls or names, then those these
    call, each ring grouped by object file, the objects by the share of the
    programs' instructions their listed functions took, and within one
    object by the share of the hottest listed function naming each."""
    objects = code_objects(build)
    references = code_references(program)
    listed = set(order)
    weight = {}
    for function in order:
        place = objects.get(function, "")
        weight[place] = weight.get(place, 0.0) + share.get(function, 0.0)
    near = []
    callers = list(order)
    for _ in range(2):
        named = {}
        for caller in callers:
            for callee in references.get(caller, ()):
                if callee in layout and callee not in listed and not callee.endswith(".cold"):
                    named[callee] = max(named.get(callee, 0.0), share.get(caller, 0.0))
        ring = sorted(named, key=lambda f: (-weight.get(objects.get(f, ""), 0.0), objects.get(f, ""), -named[f], f))
        near += ring
        listed.update(ring)
        callers = ring
    return near


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "Applications", "Console", "symbol_order.txt")
    program = os.path.abspath(os.path.join(build, "Applications", "Console", "CadrelBasic"))
    environment = {name: value for name, value in os.environ.items() if name != "CADREL_REGISTER_MACHINE"}
    with open(os.path.join(SCRIPTS, "programs.txt")) as f:
        programs = [line for line in f if line.strip() and not line.startswith("#")]
    # With SYMBOL_ORDER_TRIES (0 by default: see below), each program at its
    # two small counts, with how often each instruction ran: the first run's
    # costs order the functions, the difference between the two tells the
    # lines run over and over.
    tries = max(0, int(os.environ.get("SYMBOL_ORDER_TRIES", "0")))
    # SYMBOL_ORDER_PROFILES names a file the runs are kept in, and read from
    # when it is there, to weigh orders without running the programs again
    # (the same build's runs: the names it lists must be the program's).
    kept = os.environ.get("SYMBOL_ORDER_PROFILES")
    if kept and os.path.exists(kept) and not tries:
        with open(kept) as f:
            runs = json.load(f)
    else:
        runs = profile_runs(program, environment, programs, tries)
        if kept and not tries:
            with open(kept, "w") as f:
                json.dump(runs, f)
    start_up, profiles = runs["start_up"], runs["profiles"]
    # SYMBOL_ORDER_LEAVE_OUT names programs (by commas) whose runs the order
    # is made without, to measure how it serves programs it has not seen.
    left_out = {name.strip() for name in os.environ.get("SYMBOL_ORDER_LEAVE_OUT", "").split(",") if name.strip()}
    profiles = [profile for profile in profiles if profile[0] not in left_out]
    totals, users, share, runs_in = {}, {}, {}, {}
    cold_parts = {name for name in code_symbols(program).values() if name.endswith(".cold")}
    for name, costs, _, _ in profiles:
        spent = sum(costs.values()) or 1
        for function, cost in costs.items():
            totals[function] = totals.get(function, 0) + cost
            users[function] = users.get(function, 0) + 1
            share[function] = share.get(function, 0.0) + cost / spent
            runs_in.setdefault(function, set()).add(name)
    # Code that only data outgrowing its pools' first blocks runs (a text
    # grown past them, arrays and a keyed array filled far), which the
    # programs at their small counts never reach: placed among the rest by
    # how many programs ran it, but never counted as hot.
    for function, cost in runs["growth"].items():
        totals[function] = totals.get(function, 0) + cost
        users[function] = users.get(function, 0) + 1
        runs_in.setdefault(function, set()).add("")
    # The functions the programs spend most of their time in (by their
    # share of each program's instructions, summed over the programs, until
    # nine tenths of it), hottest first.
    hot, reached = [], 0.0
    for function in sorted(share, key=lambda f: -share[f]):
        if reached >= 0.9 * sum(share.values()):
            break
        hot.append(function)
        reached += share[function]
    # First those, hottest first, at the head of the code: the engine's loop
    # and its calls lie together on a few pages and lines of their own,
    # whatever other code comes to lie between them otherwise (a layout that
    # put the loop among start-up's code made the programs about a tenth
    # slower for the same instructions, and one that put start-up's code
    # first and the hot functions among the rest by the programs that run
    # them, up to 9% slower).
    running = set(start_up)
    # With SYMBOL_ORDER_WINDOWS=1, those that start-up runs come last among
    # them, beside the rest of start-up's code, so that a run maps the
    # windows of the hot code its own statements run and those of start-up
    # but no others for start-up; the rest is laid out by windows (below).
    windows = os.environ.get("SYMBOL_ORDER_WINDOWS", "0") not in ("", "0")
    ahead = [function for function in hot if function not in running] if windows else list(hot)
    # With SYMBOL_ORDER_TRIES orders to try, those in the order under which
    # the lines each program runs over and over share the instruction
    # cache's sets least (a program's loop spread over more lines than a set
    # has ways misses on every turn). Not by default: under cachegrind such
    # orders missed the cache far less often on most programs (ledger 43% to
    # 69% less), but timed they moved the same programs by -5% to +4%,
    # justify not at all: on this machine the misses cachegrind counts do
    # not tell the time.
    spread_before = spread_after = None
    layout = code_layout(program)
    if tries:
        placed = [function for function in ahead if function in layout]
        lines = [steady_lines(program, layout, placed, first, second) for _, _, first, second in profiles]
        placed, spread_before, spread_after = order_for_cache(layout, placed, lines, tries)
        ahead = placed + [function for function in ahead if function not in layout]
    order = ahead + [function for function in hot if function not in set(ahead)]
    # Then the rest of start-up's code, which every run runs.
    order += [function for function in start_up if function not in set(hot)]
    if windows:
        # What every program runs besides (compiling, the executor's loop),
        # hottest first.
        everyone = len(profiles)
        order += sorted((f for f in totals if f not in set(order) and len(runs_in[f] - {""}) >= everyone),
                        key=lambda f: (-share.get(f, 0.0), -totals[f]))
    seen = set(order)
    # The rest by how many programs run each, and among those run by as
    # many, the ones the same programs run together, so that a program's
    # share of them fills few pages.
    rest = sorted((f for f in totals if f not in seen), key=lambda f: (-users[f], tuple(sorted(runs_in[f])), -totals[f]))
    if windows:
        # Shared out among the windows that follow, so that each program's
        # lie in few of them: a program keeps every window it runs a
        # function of. Cut the memory of every benchmark program (the
        # geometric mean of its ratio to Lua's from 1.63 to 1.56, none
        # more), but moved some programs' time by up to 10% either way as
        # any new layout of their hot code and its tables does.
        end = text_start(program) + sum(padded_size(layout, f) for f in order)
        rest = [function for window in pack_windows(rest, {f: padded_size(layout, f) for f in rest},
                                                    {f: frozenset(runs_in[f]) for f in rest},
                                                    WINDOW - end % WINDOW, 2000000) for function in window]
    order += rest
    # Then the parts the compiler split off the listed functions as
    # unlikely (their .cold parts: error paths, paths to a throw, and
    # branches marked unlikely), in the same order: a run that takes one of
    # them (the programs at their full counts take some the small counts
    # never reach) faults in a page beside the listed code rather than one
    # anywhere in the program's unordered rest.
    listed = set(order)
    order += [f + ".cold" for f in order if f + ".cold" in cold_parts and f + ".cold" not in listed]
    # Then the functions no profile ran that the listed code calls or names
    # (a path none of the programs took, a handler in a table the listed
    # code reads), then those that these call in turn: a program of a shape
    # the profiles lack runs a few such functions (another instance of a
    # move, a store through a call's result), and each one left among the
    # unordered 12 MB cost the 64 KB window around it, up to half a
    # megabyte a program. Grouped by object file, those of the objects
    # holding the code the programs spend most in first (the engine's run
    # before the built-ins' handlers), and within an object those named by
    # the hottest code first, so that they lie in a few windows after the
    # listed code rather than one each anywhere.
    near = code_nearby(program, build, order, share, layout)
    data = list(runs["data"])
    known = set(data)
    data += [symbol for symbol in runs["mixed_data"] if symbol not in known]
    traced = set(data)
    data += [symbol for symbol in constants_read(program, order) if symbol not in traced]
    # The data of a page or more after all the small data, the tables the
    # listed code reads among them: a large table of which a run reads a few
    # rows (the defines' and the built-in names' images, some 160 KB) would
    # otherwise lie between the variables start-up touches and those tables,
    # and each run would map the windows around both.
    size = data_sizes(program)
    data = [name for name in data if size.get(name, 0) < 4096] + [name for name in data if size.get(name, 0) >= 4096]
    with open(output, "w") as f:
        # The functions near the listed ones after all the data and a
        # comment (which the linker skips): their code still follows the
        # listed code, but rodata_order.cmake stops at the comment, so that
        # their constants (switch tables, texts) stay beside their objects'
        # others, which start-up and the listed code mostly read already,
        # rather than take a window of their own after the listed data.
        f.write("".join(name + "\n" for name in order + data + ["# not run by the profiles"] + near))
    cold = sum(1 for name in order if name.endswith(".cold") and name not in totals and name not in start_up)
    print("%d functions: %d the programs spend most in, %d more at start-up, %d more that every program runs, "
          "%d more in the programs, %d parts split off them as unlikely, %d near them that none ran; "
          "%d data symbols, %d of them at start-up" %
          (len(order) + len(near), len(hot), len(running - set(hot)), len(seen - running - set(hot)),
           len(order) - len(seen) - cold, cold, len(near), len(data), len(known)))
    if spread_before is not None:
        print("heat of the lines pushed out of the instruction cache, summed over the programs: %.2f as laid out "
              "now, %.2f in the new order" % (spread_before, spread_after))


if __name__ == "__main__":
    main()
