#!/usr/bin/env python3
"""Runs one script of this folder with the engine's counters on
(CADREL_ENGINE_STATS=1), compares its output with the expected one and
fails when the share of its statements run on register code falls below the
floor given: for scripts whose statements should all reach register code
after a few calls (code made again after a late hand-over, say), where a
regression shows as the same output at a much lower share.

Usage: script_share.py PROGRAM SCRIPT.cx FLOOR_PERCENT
"""
import os
import re
import subprocess
import sys

FIRST_LINE = re.compile(r"^statements: (\d+) run, (\d+) on register code")


def main():
    if len(sys.argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    program, script, floor = os.path.abspath(sys.argv[1]), sys.argv[2], float(sys.argv[3])
    folder = os.path.dirname(os.path.abspath(__file__))
    name = os.path.splitext(script)[0]
    env = dict(os.environ, CADREL_ENGINE_STATS="1")
    env.pop("CADREL_REGISTER_MACHINE", None)
    env.pop("CADREL_OPERATION_LISTS_ONLY", None)
    done = subprocess.run([program, script], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
    with open(os.path.join(folder, name + ".out"), "rb") as f:
        expected = f.read()
    if done.stdout != expected:
        print("%s: the output differs from %s.out" % (script, name))
        return 1
    for line in done.stderr.decode("utf-8", "replace").splitlines():
        first = FIRST_LINE.match(line)
        if first:
            run, registers = int(first.group(1)), int(first.group(2))
            share = 100.0 * registers / run if run else 0.0
            print("%s: %d run, %d on register code (%.2f%%)" % (script, run, registers, share))
            if share + 1e-9 < floor:
                print("below the floor of %.2f%%:" % floor)
                print(done.stderr.decode("utf-8", "replace"))
                return 1
            return 0
    print("%s: no counters reported" % script)
    return 1


if __name__ == "__main__":
    sys.exit(main())
