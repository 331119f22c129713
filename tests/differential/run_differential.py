#!/usr/bin/env python3
"""Runs every script of tests/scripts and a few hundred generated programs
through CadrelBasic twice: as it runs normally (statements through their
bound form) and with the test switch CADREL_OPERATION_LISTS_ONLY=1 (the
operation lists alone). Standard output (which carries the logs), standard error and
the exit code must be the same both ways.
Usage: run_differential.py CADRELBASIC SCRIPTS_FOLDER [GENERATED] [FIRST_SEED]"""
import concurrent.futures
import fcntl
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import generate_program  # noqa: E402

TIMEOUT = 60


def masked(text, folder):
    text = re.sub(r" at [0-9T:-]* for:", " at <time> for:", text)
    text = re.sub(r"Total Time: .*", "Total Time: <ms>", text)
    text = re.sub(r"[0-9a-f]{8}\.log", "<log>", text)
    return text.replace(folder + "/", "<dir>/")


def remove_scratch(pattern):
    # Both runs start from the same state of the script's scratch files.
    for leftover in glob.glob(pattern):
        if os.path.isdir(leftover):
            shutil.rmtree(leftover, ignore_errors=True)
        else:
            os.remove(leftover)


def run(program, args, folder, lists_only, scratch):
    env = dict(os.environ)
    env.pop("CADREL_OPERATION_LISTS_ONLY", None)
    if lists_only:
        env["CADREL_OPERATION_LISTS_ONLY"] = "1"
    remove_scratch(scratch)
    try:
        done = subprocess.run([program] + args, cwd=folder, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return ("timeout", "", -1)
    out = masked(done.stdout.decode("latin-1"), folder)
    err = masked(done.stderr.decode("latin-1"), folder)
    return (out, err, done.returncode)


def compare(name, program, args, folder):
    scratch = "/tmp/cadrel_%s*" % name
    # The scratch names are shared with the script tests of every build tree
    # on the machine: take the same turn as run_script_test.sh.
    with open("/tmp/cadrel-script-%s.lock" % name, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        bound = run(program, args, folder, False, scratch)
        lists_only = run(program, args, folder, True, scratch)
        remove_scratch(scratch)
    if bound == lists_only:
        return None
    lines = ["%s differs:" % name]
    for label, a, b in zip(("stdout", "stderr", "exit code"), bound, lists_only):
        if a != b:
            lines.append("  %s, bound form:\n%s\n  %s, operation lists only:\n%s" % (label, a, label, b))
    return "\n".join(lines)


def script_cases(program, folder):
    for path in sorted(glob.glob(os.path.join(folder, "*.cx"))):
        name = os.path.basename(path)[:-3]
        args_file = path[:-3] + ".args"
        if os.path.exists(args_file):
            with open(args_file) as f:
                args = f.read().replace("{script}", name + ".cx").split()
        else:
            args = [name + ".cx"]
        yield name, args


def main():
    program = os.path.abspath(sys.argv[1])
    folder = os.path.abspath(sys.argv[2])
    generated = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    first_seed = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    failures = []
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(4) as pool:
        jobs = [pool.submit(compare, name, program, args, folder) for name, args in script_cases(program, folder)]
        for seed in range(first_seed, first_seed + generated):
            name = "generated_%d" % seed
            with open(os.path.join(work, name + ".cx"), "w") as f:
                f.write(generate_program.program(seed))
            jobs.append(pool.submit(compare, name, program, [name + ".cx"], work))
        for job in jobs:
            message = job.result()
            if message:
                failures.append(message)
    for message in failures:
        print(message)
    print("%d runs compared, %d differ" % (len(jobs), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
