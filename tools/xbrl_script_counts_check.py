#!/usr/bin/env python3
"""Checks the XBRL Object counts that scripts see against python3-lxml.

Every XBRL instance (root xbrli:xbrl) in the given folders and every Inline
XBRL file named is loaded by a script made here (XBRLLoad, run through
CadrelBasic), which prints XBRLGetContextCount, XBRLGetUnitCount and
XBRLGetFactCount and the lengths of the tables of XBRLGetContexts,
XBRLGetUnits and XBRLGetFacts. Counts and table lengths must equal what lxml
finds in the file: for an instance the model check's counts (top-level
items and tuples, a tuple being one fact), for Inline XBRL the contexts and
units of the hidden resources and the ix:nonFraction, ix:nonNumeric,
ix:fraction and ix:tuple elements.

Usage: xbrl_script_counts_check.py CADRELBASIC PATH...  (folders or .htm files)
Exit 0 when all agree, 1 otherwise, 77 when lxml is missing.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    from lxml import etree
    from xbrl_instance_check import lxml_counts
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

XBRLI = "http://www.xbrl.org/2003/instance"
IX = "http://www.xbrl.org/2013/inlineXBRL"
IX_FACTS = ("nonFraction", "nonNumeric", "fraction", "tuple")


def inline_counts(path):
    root = etree.parse(path).getroot()
    contexts = len(root.findall(f".//{{{IX}}}resources/{{{XBRLI}}}context"))
    units = len(root.findall(f".//{{{IX}}}resources/{{{XBRLI}}}unit"))
    facts = sum(len(root.findall(f".//{{{IX}}}{name}")) for name in IX_FACTS)
    return [contexts, units, facts]


def expected_counts(paths):
    expected = {}
    for path in paths:
        if os.path.isdir(path):
            for name in sorted(os.listdir(path)):
                file = os.path.join(path, name)
                if os.path.isfile(file) and name.endswith((".xml", ".xbrl")):
                    counts = lxml_counts(file)
                    if counts is not None:
                        expected[os.path.abspath(file)] = counts[:3]
        elif path.endswith((".htm", ".html", ".xhtml")):
            expected[os.path.abspath(path)] = inline_counts(path)
        else:
            counts = lxml_counts(path)
            if counts is not None:
                expected[os.path.abspath(path)] = counts[:3]
    return expected


SCRIPT_HEAD = """// Made by tools/xbrl_script_counts_check.py.
void show(string file) {
  handle h;
  string t[][];
  int c, u, f;
  dword e;
  string m;
  h = XBRLLoad(file);
  e = GetLastError();
  m = GetLastErrorMessage();
  if (h == 0) {
    printf("%s\\tload %08X %s\\n", file, e, m);
    return;
  }
  c = XBRLGetContextCount(h);
  u = XBRLGetUnitCount(h);
  f = XBRLGetFactCount(h);
  printf("%s\\t%d %d %d", file, c, u, f);
  t = XBRLGetContexts(h);
  printf(" %d", ArrayGetAxisDepth(t));
  t = XBRLGetUnits(h);
  printf(" %d", ArrayGetAxisDepth(t));
  t = XBRLGetFacts(h);
  printf(" %d\\n", ArrayGetAxisDepth(t));
  CloseHandle(h);
}

int main() {
"""


def run_script(basic, files):
    body = "".join(f'  show("{file}");\n' for file in files)
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
            env[variable] = os.path.join(scratch, folder)
            os.makedirs(env[variable])
        script = os.path.join(scratch, "xbrl_counts.cx")
        with open(script, "w", encoding="utf-8") as f:
            f.write(SCRIPT_HEAD + body + "  return 0;\n}\n")
        return subprocess.run([basic, script], capture_output=True, cwd=scratch, env=env)


def main(argv):
    missing = [p for p in argv[2:] if not os.path.exists(p)]
    if missing:
        print("missing: " + ", ".join(missing))
        return 1
    basic, paths = os.path.abspath(argv[1]), argv[2:]
    expected = expected_counts(paths)
    if not expected:
        print("no instances found")
        return 1
    files = sorted(expected)
    seen, failures, loads = set(), 0, []
    # A file another process holds at that moment may refuse its open: such
    # a load is reported and the files that had one are run once more.
    for attempt in range(2):
        run = run_script(basic, files)
        retry = []
        for line in run.stdout.decode(errors="replace").splitlines():
            if "\t" not in line:
                continue
            file, numbers = line.split("\t", 1)
            if file not in expected:
                continue
            if numbers.startswith("load "):
                loads.append(f"{file}: {numbers}")
                retry.append(file)
                continue
            seen.add(file)
            got = [int(n) for n in numbers.split()]
            want = expected[file]
            # A table of no rows is the empty array: length 0 as the count.
            if got != want + want:
                failures += 1
                print(f"{file}: counts {got[:3]}, table lengths {got[3:]}, lxml {want}")
        if not retry:
            break
        files = retry
    for line in loads:
        print(f"load failed: {line}")
    files = sorted(expected)
    missing = [file for file in files if file not in seen]
    for file in missing:
        print(f"{file}: no result (script ended with {run.returncode})")
    print(f"{len(files)} files, {failures} differing, {len(missing)} without a result")
    return 1 if failures or missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
