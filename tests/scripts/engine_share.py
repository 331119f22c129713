#!/usr/bin/env python3
"""Runs the scripts of this folder with the engine's counters on
(CADREL_ENGINE_STATS=1) and adds up their first lines: how many statements
ran and how many of them on register code. Prints the share, each script's
figure with --each, and the statements left off register code most often;
fails when the share falls below the floor given (the share the scripts had
when the floor was last raised: raise it as the register code covers more).

Scripts that need arguments, a setup, a server or no display, and scripts
whose expected exit code is not 0 (run-time errors, exits asked for), are
left out: their runs are not the common way.

Usage: engine_share.py PROGRAM FLOOR_PERCENT [--each]
"""
import concurrent.futures
import fcntl
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

FIRST_LINE = re.compile(r"^statements: (\d+) run, (\d+) on register code")
KIND_LINE = re.compile(r"^    (\S.*?)\s+(\d+): (.*)$")
LEFT_OUT = (".args", ".setup", ".server", ".headless")


def chosen_scripts(folder):
    names = []
    for entry in sorted(os.listdir(folder)):
        if not entry.endswith(".cx"):
            continue
        name = entry[:-3]
        if any(os.path.exists(os.path.join(folder, name + ending)) for ending in LEFT_OUT):
            continue
        try:
            with open(os.path.join(folder, name + ".rc")) as f:
                if f.read().strip() != "0":
                    continue
        except OSError:
            continue
        names.append(name)
    return names


def remove_named_scratch(name):
    """What a script left under its /tmp/cadrel_NAME names."""
    for path in glob.glob("/tmp/cadrel_%s*" % name):
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        else:
            try:
                os.remove(path)
            except OSError:
                pass


def run_counted(program, folder, name):
    """The script's statements run and on register code, and its kinds left."""
    scratch = tempfile.mkdtemp(prefix="cadrel_share_")
    try:
        env = dict(os.environ)
        for sub in ("config", "data", "tmp"):
            os.makedirs(os.path.join(scratch, sub))
        env.update(XDG_CONFIG_HOME=os.path.join(scratch, "config"), XDG_DATA_HOME=os.path.join(scratch, "data"),
                   TMPDIR=os.path.join(scratch, "tmp"), CADREL_ENGINE_STATS="1")
        # The script's /tmp/cadrel_NAME scratch names are shared with the
        # script tests and the differential test: take the same turn.
        with open("/tmp/cadrel-script-%s.lock" % name, "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            remove_named_scratch(name)
            try:
                done = subprocess.run([program, name + ".cx"], cwd=folder, env=env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
            except subprocess.TimeoutExpired:
                return name, None, {}
            finally:
                remove_named_scratch(name)
        run = registers = None
        kinds = {}
        for line in done.stderr.decode("utf-8", "replace").splitlines():
            first = FIRST_LINE.match(line)
            if first:
                run, registers = int(first.group(1)), int(first.group(2))
                continue
            kind = KIND_LINE.match(line)
            if kind and run is not None:
                kinds[kind.group(1)] = (int(kind.group(2)), kind.group(3))
        return name, None if run is None else (run, registers), kinds
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    program, floor = os.path.abspath(sys.argv[1]), float(sys.argv[2])
    each = "--each" in sys.argv[3:]
    folder = os.path.dirname(os.path.abspath(__file__))
    names = chosen_scripts(folder)
    total_run = total_registers = 0
    missing = []
    kinds = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for name, figure, left in pool.map(lambda n: run_counted(program, folder, n), names):
            if figure is None:
                missing.append(name)
                continue
            run, registers = figure
            total_run += run
            total_registers += registers
            if each:
                print("%-40s %10d run %10d on register code (%.1f%%)"
                      % (name, run, registers, 100.0 * registers / run if run else 0.0))
            for kind, (count, lines) in left.items():
                kinds.setdefault(kind, []).append((count, name, lines))
    if missing:
        print("no counters from (timed out or ended without its report): %s" % " ".join(missing))
    if total_run == 0:
        print("no statement counted")
        return 1
    share = 100.0 * total_registers / total_run
    print("statements over %d scripts: %d run, %d on register code (%.2f%%)"
          % (len(names) - len(missing), total_run, total_registers, share))
    order = sorted(kinds.items(), key=lambda item: -sum(count for count, _, _ in item[1]))
    for kind, places in order[:5]:
        places.sort(key=lambda place: -place[0])
        print("  left off register code: %-14s %d, most in %s"
              % (kind, sum(count for count, _, _ in places),
                 ", ".join("%s (%d: %s)" % (name, count, lines.split(",")[0]) for count, name, lines in places[:3])))
    if missing:
        return 1
    if share + 1e-9 < floor:
        print("the share of statements on register code, %.2f%%, fell below %.2f%%" % (share, floor))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
