#!/usr/bin/env python3
"""Runs every script of tests/scripts and a few hundred generated programs
through CadrelBasic twice: with the register machine switched off
(CADREL_REGISTER_MACHINE=0: statements through their bound form) and with
the test switch CADREL_OPERATION_LISTS_ONLY=1 (the operation lists alone);
with --machine a third time, with the register machine on
(CADREL_REGISTER_MACHINE=1, as it runs normally). Standard output (which carries
the logs), standard error and the exit code must be the same every way. The generated programs run
through the developer host when one is named (do loops load only there).
With --bench the script benchmark's programs run too, at small counts.
Scripts with a setup or a local server, and those of the developer, dialogs
and clouds folders (with --developer-host, --dialog-runner, --cloud-runner),
run each way through the script tests' runner, which makes their files and
starts their server: every way must give the expected output and exit code.
Each run may take 4 GB of address space (--address-space, 0 for none, as
under the sanitizers): a program that doubles a text ends in the memory
error every way. One generated program in eight also writes a trace of its statements
(pragma DebugTrace), which must be the same too.
Seeds listed in known_differences.txt (faults already written up, not yet
mended) are left out unless --all is given.
Usage: run_differential.py CADRELBASIC SCRIPTS_FOLDER [GENERATED] [FIRST_SEED]
           [--developer-host PROGRAM] [--dialog-runner PROGRAM] [--cloud-runner PROGRAM]
           [--all] [--keep FOLDER] [--bench FOLDER] [--machine] [--address-space GB]
Many more programs can be run by hand, for instance 5000 from seed 1000:
  run_differential.py build/Applications/Console/CadrelBasic tests/scripts 5000 1000 \
      --developer-host build/tests/differential/cadrel_developer_host"""
import argparse
import concurrent.futures
import fcntl
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import generate_program  # noqa: E402

# A run that takes longer has hung; scripts take a few seconds at most on an
# idle machine, and the margin is for a loaded one.
TIMEOUT = 300

# The address space each run may take, in GB (--address-space; 0: no cap,
# as under the sanitizers, whose shadow memory needs far more): a program
# that doubles a text ends in the engine's memory error every way, as
# scripts do, instead of taking the machine's memory.
ADDRESS_SPACE_GB = 4


def capped(command):
    """The command run under the address-space cap (the shell's ulimit, set
    in the child before it runs the program)."""
    if ADDRESS_SPACE_GB <= 0:
        return command
    return ["sh", "-c", 'ulimit -v %d && exec "$@"' % (ADDRESS_SPACE_GB * 1024 * 1024), "sh"] + command


def masked(text, folder):
    # The memory layer's notice of a pool that could not grow, with its
    # size, shows only when a pool's growth is what fails first, which
    # depends on what each way holds besides: the memory error logged
    # after it is compared.
    text = re.sub(r"(?m)^There is insufficient memory to complete the operation.*\n", "", text)
    text = re.sub(r" at [0-9T:-]* for:", " at <time> for:", text)
    text = re.sub(r"Total Time: .*", "Total Time: <ms>", text)
    text = re.sub(r"[0-9a-f]{8}\.log", "<log>", text)
    return text.replace(folder + "/", "<dir>/")


def remove_scratch(pattern):
    # Both runs start from the same state of the script's scratch files.
    # A name may go between the listing and the removal: a script whose name
    # begins with this one's cleans up the same pattern in its own turn.
    for leftover in glob.glob(pattern):
        if os.path.isdir(leftover):
            shutil.rmtree(leftover, ignore_errors=True)
        else:
            try:
                os.remove(leftover)
            except FileNotFoundError:
                pass


def masked_trace(path, folder):
    # The trace's clock columns and start time differ from run to run, and
    # so do the addresses handles print as (a null handle stays as it is).
    if not os.path.exists(path):
        return ""
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    os.remove(path)
    text = re.sub(r"(?m)^    [0-9A-F]{8} +[0-9]+  \|", "    <tick>  |", text)
    text = re.sub(r"Trace Log at [0-9T:-]*", "Trace Log at <time>", text)
    text = re.sub(r"(handle '[^'\n]*': )0x(?!0+\b)[0-9A-Fa-f]+", r"\1<handle>", text)
    return masked(text, folder)


def fresh_settings(settings):
    """Empty settings, data (Trash included) and temporary folders for one
    run, so that nothing a run does reaches another run or the user's own."""
    shutil.rmtree(settings, ignore_errors=True)
    folders = {"XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data", "TMPDIR": "tmp"}
    for variable, name in folders.items():
        os.makedirs(os.path.join(settings, name))
    return {variable: os.path.join(settings, name) for variable, name in folders.items()}


# The ways a program is run: the switches each sets.
WAYS = {
    "bound form": {"CADREL_REGISTER_MACHINE": "0"},
    "operation lists only": {"CADREL_OPERATION_LISTS_ONLY": "1"},
    "register machine": {"CADREL_REGISTER_MACHINE": "1"},
}


def way_environment(way):
    """The environment with this way's switches alone."""
    env = dict(os.environ)
    for switches in WAYS.values():
        for name in switches:
            env.pop(name, None)
    env.update(WAYS[way])
    return env


def ways_of(machine):
    """The ways a script runs, the operation lists first."""
    return ["operation lists only", "bound form"] + (["register machine"] if machine else [])


def run(program, args, folder, way, scratch, trace, settings):
    env = way_environment(way)
    env.update(fresh_settings(settings))
    remove_scratch(scratch)
    if trace and os.path.exists(trace):
        os.remove(trace)
    try:
        done = subprocess.run(capped([program] + args), cwd=folder, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return ("timeout", "", -1, "")
    out = masked(done.stdout.decode("latin-1"), folder)
    err = masked(done.stderr.decode("latin-1"), folder)
    return (out, err, done.returncode, masked_trace(trace, folder) if trace else "")


def never_started(out):
    """Whether a run's output is a load error's report alone: the header,
    its messages and a total of errors, nothing the program printed."""
    lines = out.strip().split("\n")
    totals = [line for line in lines if re.match(r"\s*Total ", line)]
    return (lines[0].startswith("Cadrel Script") and len(totals) == 1 and
            re.match(r"\s*Total [1-9]\d* error", lines[-1]) is not None)


def compare(name, program, args, folder, trace=None, machine=False, must_start=False):
    scratch = "/tmp/cadrel_%s*" % name
    ways = ways_of(machine)
    results = {}
    # The scratch names are shared with the script tests of every build tree
    # on the machine: take the same turn as run_script_test.sh.
    with open("/tmp/cadrel-script-%s.lock" % name, "w") as lock, tempfile.TemporaryDirectory() as settings:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for way in ways:
            results[way] = run(program, args, folder, way, scratch, trace, settings)
        remove_scratch(scratch)
    hung = [way for way in ways if results[way][0] == "timeout"]
    if hung:
        return "%s differs: no end within %d s (%s)" % (name, TIMEOUT, ", ".join(hung))
    expected = results[ways[0]]
    # A generated program that does not load compares nothing: its
    # generator wrote something the language refuses.
    if must_start and never_started(expected[0]):
        return "%s does not load:\n%s" % (name, expected[0])
    lines = ["%s differs:" % name]
    for way in ways[1:]:
        for label, a, b in zip(("stdout", "stderr", "exit code", "trace"), results[way], expected):
            if a != b:
                lines.append("  %s, %s:\n%s\n  %s, operation lists only:\n%s" % (label, way, a, label, b))
    return "\n".join(lines) if len(lines) > 1 else None


def needs_runner(path):
    """Whether the script needs what the script tests' runner makes for it:
    files its setup writes, or a local server."""
    return os.path.exists(path[:-3] + ".setup") or os.path.exists(path[:-3] + ".server")


def run_with_runner(program, name, folder, root, way):
    """One way of a script through the script tests' runner, which runs its
    setup, starts its server and compares its output with the expected one:
    what it says (nothing when the script gave its expected output) and its
    exit code. The runner starts a session of its own, so that a run out of
    time is stopped whole: the script too, which holds the script's turn."""
    runner = os.path.join(root, "run_script_test.sh")
    child = subprocess.Popen(capped(["sh", runner, program, name + ".cx", os.path.join(folder, name + ".out"),
                                     os.path.join(folder, name + ".rc")]), cwd=folder, env=way_environment(way),
                             stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
    try:
        out, _ = child.communicate(timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.wait()
        return ("timeout", "", -1, "")
    return (out.decode("latin-1"), "", child.returncode, "")


def compare_with_runner(name, program, folder, root, machine=False):
    """A script that needs the runner, each way through it: every way must
    give the script's expected output and exit code. The runner takes the
    script's turn itself."""
    ways = ways_of(machine)
    lines = ["%s differs:" % name]
    for way in ways:
        out, _, code, _ = run_with_runner(program, name, folder, root, way)
        if out == "timeout":
            lines.append("  no end within %d s (%s)" % (TIMEOUT, way))
        elif code != 0:
            lines.append("  %s, against its expected output:\n%s" % (way, out))
    return "\n".join(lines) if len(lines) > 1 else None


# The folders of tests/scripts whose scripts run through a host of their
# own, by the option that names the host.
FOLDERS = {"developer": "developer_host", "dialogs": "dialog_runner", "clouds": "cloud_runner"}


def script_cases(program, folder):
    for path in sorted(glob.glob(os.path.join(folder, "*.cx"))):
        name = os.path.basename(path)[:-3]
        if needs_runner(path):
            continue
        args_file = path[:-3] + ".args"
        if os.path.exists(args_file):
            with open(args_file) as f:
                args = f.read().replace("{script}", name + ".cx").split()
        else:
            args = [name + ".cx"]
        yield name, args


def bench_cases(folder, work):
    """The script benchmark's programs at the first of their small counts
    (bench/scripts/programs.txt), written into work."""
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
            case = "bench_" + name
            with open(os.path.join(work, case + ".cx"), "w") as out:
                out.write(text.replace(old, pattern.format(n=small, m=small - 1)))
            yield case


def known_seeds():
    """The generated programs that show a difference already written up:
    the seed before any comment on each line."""
    seeds = set()
    with open(os.path.join(here, "known_differences.txt")) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                seeds.add(int(line))
    return seeds


def main():
    global ADDRESS_SPACE_GB
    options = argparse.ArgumentParser(description="Runs scripts both ways and compares them.")
    options.add_argument("program")
    options.add_argument("scripts")
    options.add_argument("generated", nargs="?", type=int, default=300)
    options.add_argument("first_seed", nargs="?", type=int, default=1)
    options.add_argument("--developer-host", help="the console host in developer mode, for the generated programs")
    options.add_argument("--all", action="store_true", help="also the seeds of known differences")
    options.add_argument("--keep", help="a folder to keep the generated programs that differ in")
    options.add_argument("--bench", help="the script benchmark's folder: its programs run too, at small counts")
    options.add_argument("--machine", action="store_true", help="also run each with the register machine switched on")
    options.add_argument("--dialog-runner", help="the dialog host: the scripts of the dialogs folder run through it too")
    options.add_argument("--cloud-runner", help="the cloud host: the scripts of the clouds folder run through it too")
    options.add_argument("--address-space", type=int, default=4, metavar="GB",
                         help="the address space each run may take (0: no cap, for the sanitizers)")
    given = options.parse_args()
    ADDRESS_SPACE_GB = given.address_space
    program = os.path.abspath(given.program)
    folder = os.path.abspath(given.scripts)
    host = os.path.abspath(given.developer_host) if given.developer_host else program
    skipped = set() if given.all else known_seeds()
    failures = []
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(4) as pool:
        jobs = [pool.submit(compare, name, program, args, folder, None, given.machine) for name, args in script_cases(program, folder)]
        # Scripts with a setup or a server, and those of the folders run by
        # hosts of their own, through the script tests' runner.
        hosts = {"": program}
        for sub, option in FOLDERS.items():
            named = getattr(given, option)
            if named:
                hosts[sub] = os.path.abspath(named)
        for sub, runner_host in hosts.items():
            where = os.path.join(folder, sub) if sub else folder
            for path in sorted(glob.glob(os.path.join(where, "*.cx"))):
                if sub or needs_runner(path):
                    jobs.append(pool.submit(compare_with_runner, os.path.basename(path)[:-3], runner_host, where,
                                            folder, given.machine))
        if given.bench:
            for name in bench_cases(os.path.abspath(given.bench), work):
                jobs.append(pool.submit(compare, name, program, [name + ".cx"], work, None, given.machine))
        for seed in range(given.first_seed, given.first_seed + given.generated):
            if seed in skipped:
                continue
            name = "generated_%d" % seed
            # One program in eight also writes a trace of every statement.
            trace = os.path.join(work, name + ".trace") if seed % 8 == 0 else None
            with open(os.path.join(work, name + ".cx"), "w") as f:
                if trace:
                    f.write("#pragma DebugTrace ./%s.trace\n" % name)
                f.write(generate_program.program(seed))
            jobs.append(pool.submit(compare, name, host, [name + ".cx"], work, trace, given.machine, True))
        for job in jobs:
            message = job.result()
            if message:
                failures.append(message)
                name = message.split()[0]
                if given.keep and name.startswith(("generated_", "bench_")):
                    os.makedirs(given.keep, exist_ok=True)
                    shutil.copy(os.path.join(work, name + ".cx"), given.keep)
    for message in failures:
        print(message)
    print("%d runs compared, %d differ%s" % (len(jobs), len(failures),
                                              ", %d known seeds left out" % len(skipped) if skipped else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
