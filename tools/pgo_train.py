#!/usr/bin/env python3
"""The training run of a profile build (tools/pgo_build.sh): every script of
tests/scripts run once through CadrelBasic built with CADREL_PGO=generate,
the way its test runs it (tests/scripts/run_script_test.sh: its arguments,
setup and scratch folders), so that the counts add up in the build folder's
pgo/. The bench programs are never run here: the layout must come from what
scripts do in general, not from the programs it is measured on. Scripts
that need a local server are left out (they time the server, not the
engine), and so are those of the subfolders, run by other hosts.
A script whose output differs from the expected one is named, and the run
ends with exit code 1: the same run checks the build laid out by the
counts, which must run every script as the plain build does.
Usage: pgo_train.py PROGRAM [JOBS]"""
import concurrent.futures
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "tests", "scripts")
RUNNER = os.path.join(SCRIPTS, "run_script_test.sh")
NO_DISPLAY = ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")


def training_set():
    names = []
    for entry in sorted(os.listdir(SCRIPTS)):
        name, ext = os.path.splitext(entry)
        if ext == ".cx" and not os.path.exists(os.path.join(SCRIPTS, name + ".server")):
            names.append(name)
    return names


def run(program, name, environment):
    command = ["sh", RUNNER, program, name + ".cx", os.path.join(SCRIPTS, name + ".out"),
               os.path.join(SCRIPTS, name + ".rc")]
    try:
        done = subprocess.run(command, cwd=SCRIPTS, env=environment, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=120)
        return name, done.returncode == 0
    except subprocess.TimeoutExpired:
        return name, False


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    environment = {k: v for k, v in os.environ.items() if k not in NO_DISPLAY}
    names = training_set()
    start = time.monotonic()
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda name: run(program, name, environment), names))
    differ = [name for name, passed in results if not passed]
    print(f"{len(names)} scripts run in {time.monotonic() - start:.0f} s")
    if differ:
        print(f"{len(differ)} gave other output than expected: {' '.join(differ)}")
        sys.exit(1)


if __name__ == "__main__":
    main()
