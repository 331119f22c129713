#!/usr/bin/env python3
"""Checks XBRLValidateByDataType in scripts against python3-xmlschema.

A script made here asks XBRLValidateByDataType, without an XBRL Object, for
every XML Schema built-in of the data-type list ("xs:" names) and every
value of the model check's table, and prints each result code; CadrelBasic
runs it. An accepted value (code 0 or a positive code) must be one that
xmlschema accepts too, except for the known differences that the model
check lists with their reasons.

Usage: xbrl_validate_script_check.py CADRELBASIC DATA_TYPE_LIST_CSV
Exit 0 when all agree, 1 otherwise, 77 when xmlschema is missing.
"""
import csv
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import xmlschema  # noqa: F401  (the model check needs it too)
    from xbrl_data_type_check import KNOWN, VALUES, peer_types
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)


def script_text(value):
    return '"' + value.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t") + '"'


def built_ins(listing):
    names, header = [], None
    with open(listing, newline="", encoding="utf-8") as f:
        for fields in csv.reader(f):
            if header is None:
                if len(fields) > 1 and fields[1] == "Name":
                    header = fields
                continue
            if not fields or fields[0] or not fields[1]:
                continue
            row = dict(zip(header, fields))
            if row["Source"] == "XML":
                names.append(row["Name"])
    return names


def main(argv):
    basic, listing = os.path.abspath(argv[1]), argv[2]
    meta, _ = peer_types()
    cases = [(name, value) for name in built_ins(listing) for value in VALUES]
    lines = ["int main() {", "  dword r;"]
    for name, value in cases:
        lines.append(f"  r = XBRLValidateByDataType({script_text('xs:' + name)}, {script_text(value)});")
        lines.append('  printf("%08X\\n", r);')
    lines += ["  return 0;", "}", ""]
    with tempfile.TemporaryDirectory() as scratch:
        # The run's settings, data and temporary files stay in the scratch folder.
        env = dict(os.environ)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
            env[variable] = os.path.join(scratch, folder)
            os.makedirs(env[variable])
        script = os.path.join(scratch, "xbrl_validate_built_ins.cx")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        run = subprocess.run([basic, script], capture_output=True, cwd=scratch, env=env)
    out = [line for line in run.stdout.decode().split() if len(line) == 8]
    if run.returncode != 0 or len(out) != len(cases):
        print(f"the script ended with {run.returncode} after {len(out)} of {len(cases)} results")
        print(run.stdout.decode()[-2000:], run.stderr.decode()[-2000:])
        return 1
    differences, known = [], 0
    for (name, value), result in zip(cases, out):
        ours = int(result, 16) < 0x80000000
        try:
            theirs = meta[name].is_valid(value)
        except (OverflowError, ValueError):  # a value past the peer's own range
            theirs = False
        if ours == theirs:
            continue
        if (name, value) in KNOWN:
            known += 1
            continue
        differences.append(f"xs:{name} {value!r}: ours {'accepts' if ours else 'rejects'}, xmlschema "
                           f"{'accepts' if theirs else 'rejects'}")
    print(f"{len(cases)} decisions, {known} known differences")
    for line in differences:
        print(line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
