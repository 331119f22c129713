#!/usr/bin/env python3
"""Writes the order in which the linker lays out CadrelBasic's functions.

The program is run under valgrind's callgrind on an empty script and on the
benchmark programs of bench/scripts at their small counts; every function of
the program that ran is listed, those that ran at start-up first, then the
others by the instructions spent in them, most first. Laid out in this order,
the code that every run executes lies on a few pages together instead of on
pages spread over the whole program, so that a run maps and faults in fewer
of them. Functions left out (never run here) follow in the linker's own order;
a name the program no longer has is skipped by the linker.

Usage: tools/symbol_order.py [build folder] [output file]
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "bench", "scripts")


def self_costs(program, script):
    """The instructions spent in each of the program's own functions (mangled
    names) in one run, in the order callgrind first met them."""
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, program, script],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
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
                        table[number] = None  # code without a symbol: nothing to order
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


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "Applications", "Console", "symbol_order.txt")
    program = os.path.join(build, "Applications", "Console", "CadrelBasic")
    order = list(self_costs(program, os.path.join(SCRIPTS, "empty.cx")))
    seen = set(order)
    totals = {}
    with open(os.path.join(SCRIPTS, "programs.txt")) as f:
        programs = [line for line in f if line.strip() and not line.startswith("#")]
    with tempfile.TemporaryDirectory() as work:
        for line in programs:
            name, cx, _, full, small, _, _, _ = [field.strip() for field in line.split(" | ")]
            with open(os.path.join(SCRIPTS, name + ".cx")) as f:
                text = f.read()
            old = cx.format(n=full, m=int(full) - 1)
            text = text.replace(old, cx.format(n=small, m=int(small) - 1))
            path = os.path.join(work, name + ".cx")
            with open(path, "w") as f:
                f.write(text)
            for function, cost in self_costs(program, path).items():
                totals[function] = totals.get(function, 0) + cost
    order += sorted((f for f in totals if f not in seen), key=lambda f: -totals[f])
    with open(output, "w") as f:
        f.write("".join(name + "\n" for name in order))
    print("%d functions: %d at start-up, %d more in the programs" % (len(order), len(seen), len(order) - len(seen)))


if __name__ == "__main__":
    main()
