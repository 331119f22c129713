#!/usr/bin/env python3
"""Writes the order in which the linker lays out CadrelBasic's functions and data.

The program is run under valgrind's callgrind on an empty script and on the
benchmark programs of bench/scripts at their small counts (with the register
machine on, as they run by default), each script named by its file name from
its folder as users run it; every function of
the program that ran is listed: first the few the programs spend most of
their instructions in (the engine's loop and its calls, hottest first),
then the others that ran at start-up, then the rest: first those that more of the programs ran, and among those the ones
the programs spent more instructions in (tools/symbol_order_growth.cx is run
too, for the code of data that outgrows its pools' first blocks, which the
programs at their small counts never reach), those that the same programs run
together; last the parts the compiler split off the listed functions as
unlikely (their .cold parts), which the programs at their full counts take
now and then. Laid out in this order, the code that
every run executes lies on a few pages together instead of on pages spread
over the whole program, so that a run maps and faults in fewer of them; and a
program of a few statements (a recursive function, a loop) runs code near the
head of that list, so that the pages the kernel maps around each fault (and
which count as the process's memory) hold little that the run does not need. Functions left out (never run here) follow in the linker's own order;
a name the program no longer has is skipped by the linker.

Then the data the empty script reads or writes (valgrind's lackey traces its
loads and stores), in the order first touched, those of a page or more after
the others: the variables that start-up and the static initialisers set, and
the constant tables they read, lie together at the head of their sections
instead of one or two on each of many pages, each of which is a page fault (a
copy, for written pages) at start.
Then the data that one of the benchmark programs (mixed, at a few items:
calls, texts, arrays and loops) touches besides: the tables the engine reads
as it runs statements. Last the small constant tables that the listed code
addresses (switch tables, lookup tables) in the order of that code, for the
code that those two runs do not reach.

Usage: tools/symbol_order.py [build folder] [output file]
"""
import bisect
import concurrent.futures
import os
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


def self_costs(program, script, environment=None):
    """The instructions spent in each of the program's own functions (mangled
    names) in one run, in the order callgrind first met them."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        run_as_users_do(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, program],
                        script, environment)
        names, objects, costs = {}, {}, {}
        own = os.path.basename(program)
        current_object = current_function = None
        skip_next = False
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
                    if skip_next:
                        skip_next = False
                        continue
                    if current_function is not None:
                        fields = line.split()
                        if len(fields) >= 2:
                            costs[current_function] += int(fields[1])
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


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "Applications", "Console", "symbol_order.txt")
    program = os.path.abspath(os.path.join(build, "Applications", "Console", "CadrelBasic"))
    environment = {name: value for name, value in os.environ.items() if name != "CADREL_REGISTER_MACHINE"}
    start_up = list(self_costs(program, os.path.join(SCRIPTS, "empty.cx"), environment))
    totals, users, share, runs_in = {}, {}, {}, {}
    cold_parts = {name for name in code_symbols(program).values() if name.endswith(".cold")}
    with open(os.path.join(SCRIPTS, "programs.txt")) as f:
        programs = [line for line in f if line.strip() and not line.startswith("#")]
    with tempfile.TemporaryDirectory() as work:
        paths = []
        for line in programs:
            name, cx, _, full, small, _, _, _ = [field.strip() for field in line.split(" | ")]
            paths.append((name, program_at(work, name, cx, full, small)))
        # As users run them: the register machine on. The runs are
        # independent, so a few go at once (SYMBOL_ORDER_JOBS, 4 by default).
        jobs = max(1, int(os.environ.get("SYMBOL_ORDER_JOBS", "4")))
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            profiles = list(pool.map(lambda entry: (entry[0], self_costs(program, entry[1], environment)), paths))
        for name, costs in profiles:
            spent = sum(costs.values()) or 1
            for function, cost in costs.items():
                totals[function] = totals.get(function, 0) + cost
                users[function] = users.get(function, 0) + 1
                share[function] = share.get(function, 0.0) + cost / spent
                runs_in.setdefault(function, set()).add(name)
        # Code that only data outgrowing its pools' first blocks runs (a
        # text grown past them, arrays and a keyed array filled far), which
        # the programs at their small counts never reach: placed among the
        # rest by how many programs ran it, but never counted as hot.
        for function, cost in self_costs(program, GROWTH, environment).items():
            totals[function] = totals.get(function, 0) + cost
            users[function] = users.get(function, 0) + 1
            runs_in.setdefault(function, set()).add("")
        # The functions the programs spend most of their time in (by their
        # share of each program's instructions, summed over the programs,
        # until nine tenths of it), hottest first, at the head of the code:
        # the engine's loop and its calls lie together on a few pages and
        # lines of their own, whatever start-up code comes to lie between
        # them otherwise (a layout that put the loop among start-up's code
        # made the programs about a tenth slower for the same instructions).
        hot, reached = [], 0.0
        for function in sorted(share, key=lambda f: -share[f]):
            if reached >= 0.9 * sum(share.values()):
                break
            hot.append(function)
            reached += share[function]
        order = hot + [function for function in start_up if function not in set(hot)]
        seen = set(order)
        # Among those run by as many programs, the ones the same programs run
        # lie together, so that a program's share of them fills few pages.
        order += sorted((f for f in totals if f not in seen),
                        key=lambda f: (-users[f], tuple(sorted(runs_in[f])), -totals[f]))
        # Then the parts the compiler split off the listed functions as
        # unlikely (their .cold parts: error paths, paths to a throw, and
        # branches marked unlikely), in the same order: a run that takes one
        # of them (the programs at their full counts take some the small
        # counts never reach) faults in a page beside the listed code rather
        # than one anywhere in the program's unordered rest.
        listed = set(order)
        order += [f + ".cold" for f in order if f + ".cold" in cold_parts and f + ".cold" not in listed]
        data = data_touched(program, os.path.join(SCRIPTS, "empty.cx"), environment)
        mixed = next(line for line in programs if line.startswith("mixed "))
        name, cx, _, full, _, _, _, _ = [field.strip() for field in mixed.split(" | ")]
        known = set(data)
        data += [symbol for symbol in data_touched(program, program_at(work, name, cx, full, 20), environment) if symbol not in known]
        traced = set(data)
        data += [symbol for symbol in constants_read(program, order) if symbol not in traced]
    with open(output, "w") as f:
        f.write("".join(name + "\n" for name in order + data))
    cold = sum(1 for name in order if name.endswith(".cold") and name not in totals and name not in start_up)
    print("%d functions: %d the programs spend most in, %d more at start-up, %d more in the programs, "
          "%d parts split off them as unlikely; %d data symbols, %d of them at start-up" %
          (len(order), len(hot), len(seen) - len(hot), len(order) - len(seen) - cold, cold, len(data), len(known)))


if __name__ == "__main__":
    main()
