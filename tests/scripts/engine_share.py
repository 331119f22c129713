#!/usr/bin/env python3
"""Runs the scripts of this folder and the script benchmark's programs with
the engine's counters on (CADREL_ENGINE_STATS=1) and adds up their first
lines: how many statements ran and how many of them on register code.
Prints the share as it is held (the scripts and programs where no error is
asked for), the same over this folder alone, and over every script of this
folder that runs without arguments, setup, server or display (errors asked
for among them); each script's figure with --each, and the statements left
off register code most often; fails when the share held falls below the
floor given, or the share of this folder's scripts alone below the second
floor when one is given (the shares they had when the floors were last
raised: raise them as the register code covers more).

A script asks for an error when its expected exit code is not 0 (a run-time
error, an exit asked for) or its expected output holds the executor's report
of a run-time error ("Error 1149 line 16: ...", a child run's read from its
error log). Scripts that need arguments (a debug stop, a trace or a dump
among them), a setup, a server or no display are not counted at all: their
runs are not the common way.

The benchmark's programs are those bench/script_vs_lua.sh runs: each of
bench/scripts/programs.txt at the first of its small counts (as the
differential test runs them), sort.cx over rows written for the run and
empty.cx; top_level_loop.cx and html_table_cells.cx, which read nothing, too.

Usage: engine_share.py PROGRAM FLOOR_PERCENT [SCRIPTS_FLOOR_PERCENT] [--each]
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
ERROR_REPORT = re.compile(r"\bError \d+ line \d+: ")
LEFT_OUT = (".args", ".setup", ".server", ".headless")
# Benchmark programs beside those of programs.txt that read nothing.
BENCH_ALONE = ("empty", "top_level_loop", "html_table_cells")


class Case:
    """One run: the script's file, the folder it runs in, the name its
    scratch files and lock go by, and whether it asks for an error."""

    def __init__(self, label, folder, file_name, scratch_name, asks_error, group):
        self.label, self.folder, self.file_name = label, folder, file_name
        self.scratch_name, self.asks_error, self.group = scratch_name, asks_error, group


def asks_for_error(folder, name):
    """True when the script's expected exit code is not 0 or its expected
    output reports a run-time error."""
    with open(os.path.join(folder, name + ".rc")) as f:
        if f.read().strip() != "0":
            return True
    try:
        with open(os.path.join(folder, name + ".out"), encoding="utf-8", errors="replace") as f:
            return any(ERROR_REPORT.search(line) for line in f)
    except OSError:
        return False


def script_cases(folder):
    cases = []
    for entry in sorted(os.listdir(folder)):
        if not entry.endswith(".cx"):
            continue
        name = entry[:-3]
        if any(os.path.exists(os.path.join(folder, name + ending)) for ending in LEFT_OUT):
            continue
        if not os.path.exists(os.path.join(folder, name + ".rc")):
            continue
        cases.append(Case(name, folder, entry, name, asks_for_error(folder, name), "scripts"))
    return cases


def bench_cases(folder, work):
    """The benchmark's programs, written into work: those of programs.txt at
    the first of their small counts, sort.cx over rows written there, and
    the programs that read nothing as they are."""
    cases = []
    with open(os.path.join(folder, "programs.txt")) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = [field.strip() for field in line.split(" | ")]
            name, pattern, full, small = fields[0], fields[1], int(fields[3]), int(fields[4])
            with open(os.path.join(folder, name + ".cx")) as source:
                text = source.read()
            old = pattern.format(n=full, m=full - 1)
            if text.count(old) != 1:
                raise SystemExit("%s.cx: '%s' is not there once" % (name, old))
            with open(os.path.join(work, name + ".cx"), "w") as out:
                out.write(text.replace(old, pattern.format(n=small, m=small - 1)))
            cases.append(Case("bench/" + name, work, name + ".cx", "bench_" + name, False, "bench"))
    rows = os.path.join(work, "sort_rows.csv")
    subprocess.run([sys.executable, os.path.join(folder, "sort_rows.py"), rows], check=True)
    with open(os.path.join(folder, "sort.cx")) as source:
        text = re.sub(r'#define rows_file "[^"]*"', '#define rows_file "%s"' % rows, source.read())
    with open(os.path.join(work, "sort.cx"), "w") as out:
        out.write(text)
    cases.append(Case("bench/sort", work, "sort.cx", "bench_sort", False, "bench"))
    for name in BENCH_ALONE:
        shutil.copy(os.path.join(folder, name + ".cx"), os.path.join(work, name + ".cx"))
        cases.append(Case("bench/" + name, work, name + ".cx", "bench_" + name, False, "bench"))
    return cases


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


def run_counted(program, case):
    """The case's statements run and on register code, and its kinds left."""
    scratch = tempfile.mkdtemp(prefix="cadrel_share_")
    try:
        env = dict(os.environ)
        for sub in ("config", "data", "tmp"):
            os.makedirs(os.path.join(scratch, sub))
        env.update(XDG_CONFIG_HOME=os.path.join(scratch, "config"), XDG_DATA_HOME=os.path.join(scratch, "data"),
                   TMPDIR=os.path.join(scratch, "tmp"), CADREL_ENGINE_STATS="1")
        # The script's /tmp/cadrel_NAME scratch names are shared with the
        # script tests and the differential test: take the same turn.
        with open("/tmp/cadrel-script-%s.lock" % case.scratch_name, "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            remove_named_scratch(case.scratch_name)
            try:
                done = subprocess.run([program, case.file_name], cwd=case.folder, env=env,
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                      timeout=120)
            except subprocess.TimeoutExpired:
                return case, None, {}
            finally:
                remove_named_scratch(case.scratch_name)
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
        return case, None if run is None else (run, registers), kinds
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


class Tally:
    def __init__(self, title):
        self.title, self.cases, self.run, self.registers = title, 0, 0, 0

    def add(self, figure):
        self.cases += 1
        self.run += figure[0]
        self.registers += figure[1]

    def share(self):
        return 100.0 * self.registers / self.run if self.run else 0.0

    def line(self):
        return "%s: %d run, %d on register code (%.2f%%) over %d" % (
            self.title, self.run, self.registers, self.share(), self.cases)


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    program, floor = os.path.abspath(sys.argv[1]), float(sys.argv[2])
    rest = sys.argv[3:]
    each = "--each" in rest
    floors = [word for word in rest if word != "--each"]
    scripts_floor = float(floors[0]) if floors else None
    folder = os.path.dirname(os.path.abspath(__file__))
    bench = os.path.join(os.path.dirname(os.path.dirname(folder)), "bench", "scripts")
    work = tempfile.mkdtemp(prefix="cadrel_share_bench_")
    try:
        cases = script_cases(folder) + bench_cases(bench, work)
        held = Tally("statements held (no error asked for), scripts and benchmark programs")
        scripts_held = Tally("  of them the scripts of tests/scripts")
        bench_held = Tally("  of them the benchmark's programs")
        every = Tally("statements over every script of tests/scripts, errors asked for among them")
        missing = []
        kinds = {}
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for case, figure, left in pool.map(lambda c: run_counted(program, c), cases):
                if figure is None:
                    if not case.asks_error:
                        missing.append(case.label)
                    continue
                if case.group == "scripts":
                    every.add(figure)
                if each:
                    print("%-40s %10d run %10d on register code (%.1f%%)%s"
                          % (case.label, figure[0], figure[1], 100.0 * figure[1] / figure[0] if figure[0] else 0.0,
                             "  error asked for" if case.asks_error else ""))
                if case.asks_error:
                    continue
                held.add(figure)
                (scripts_held if case.group == "scripts" else bench_held).add(figure)
                for kind, (count, lines) in left.items():
                    kinds.setdefault(kind, []).append((count, case.label, lines))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if missing:
        print("no counters from (timed out or ended without its report): %s" % " ".join(missing))
    if held.run == 0:
        print("no statement counted")
        return 1
    for tally in (held, scripts_held, bench_held, every):
        print(tally.line())
    order = sorted(kinds.items(), key=lambda item: -sum(count for count, _, _ in item[1]))
    for kind, places in order[:5]:
        places.sort(key=lambda place: -place[0])
        print("  left off register code: %-14s %d, most in %s"
              % (kind, sum(count for count, _, _ in places),
                 ", ".join("%s (%d: %s)" % (name, count, lines.split(",")[0]) for count, name, lines in places[:3])))
    if missing:
        return 1
    failed = False
    for tally, least in ((held, floor), (scripts_held, scripts_floor)):
        if least is not None and tally.share() + 1e-9 < least:
            print("the share of statements on register code, %.2f%% (%s), fell below %.2f%%"
                  % (tally.share(), tally.title.strip(), least))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
