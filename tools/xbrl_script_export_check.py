#!/usr/bin/env python3
"""Checks that the XML segments scripts export from XBRL Objects are well formed.

A script made here loads each XBRL instance of the given folders and files
(XBRLLoad, run through CadrelBasic) and exports its contexts, units and
facts with XBRLExportXMLSegment; into the first it also loads the taxonomy
and adds a context, a unit and a fact whose texts hold the characters XML
escapes. Each
export, wrapped in an xbrli:xbrl element that declares the namespaces of
the instance's root, must pass `xmllint --noout`.

Usage: xbrl_script_export_check.py CADRELBASIC PATH...
Exit 0 when all pass, 1 otherwise, 77 when lxml or xmllint is missing.
"""
import os
import shutil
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
if shutil.which("xmllint") is None:
    print("skipped: no xmllint")
    sys.exit(77)

SEGMENTS = ("XM_EXPORT_CONTEXTS", "XM_EXPORT_UNITS", "XM_EXPORT_FACTS_XML")
XBRLI = "http://www.xbrl.org/2003/instance"

# Records added to the first instance: texts with "&", "<", ">" and quotes.
ADDITIONS = r"""
  r = XBRLLoadTaxonomy(h);
  ArrayClear(a);
  a["id"] = "added";
  a["entity"] = "A&B <co> \"x\"";
  a["scheme"] = "http://example.com/?a=1&b=2";
  a["date_a"] = "2022-12-31";
  r = XBRLAddContext(h, a);
  ArrayClear(a);
  a["id"] = "u_added";
  a["measure"] = "iso4217:USD";
  r = XBRLAddUnit(h, a);
  ArrayClear(a);
  a["id"] = "f_added";
  a["unit_id"] = "u_added";
  a["element"] = "%s";
  a["context_id"] = "added";
  a["data"] = "Fish & Chips <b>bold</b> 'quoted' \"double\"";
  a["language"] = "en";
  r = XBRLAddFact(h, a);
"""


def instances(paths):
    found = []
    for path in paths:
        names = sorted(os.listdir(path)) if os.path.isdir(path) else [None]
        for name in names:
            file = os.path.join(path, name) if name else path
            if os.path.isfile(file) and file.endswith((".xml", ".xbrl")) and lxml_counts(file) is not None:
                found.append(os.path.abspath(file))
    return found


def wrapper(file):
    root = etree.parse(file).getroot()
    names = dict(root.nsmap)
    names.setdefault("xbrli", XBRLI)
    return "".join(f' xmlns:{p}="{u}"' if p else f' xmlns="{u}"' for p, u in names.items())


def first_item(file):
    root = etree.parse(file).getroot()
    for child in root:
        if isinstance(child.tag, str) and child.get("contextRef") is not None and child.prefix:
            return f"{child.prefix}:{etree.QName(child).localname}"
    return "xbrli:item"


def main(argv):
    missing = [p for p in argv[2:] if not os.path.exists(p)]
    if missing:
        print("missing: " + ", ".join(missing))
        return 1
    basic, files = os.path.abspath(argv[1]), instances(argv[2:])
    if not files:
        print("no instances found")
        return 1
    failures = checked = 0
    with tempfile.TemporaryDirectory() as scratch:
        env = dict(os.environ)
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
            env[variable] = os.path.join(scratch, folder)
            os.makedirs(env[variable])
        # Each export goes to a file of its own (a segment may be longer than
        # one printf writes).
        lines = ["int main() {", "  handle h;", "  string a[];", "  string s;", "  int r;"]
        for n, file in enumerate(files):
            lines.append(f'  h = XBRLLoad("{file}");')
            if n == 0:
                lines.append(ADDITIONS % first_item(file))
            for segment in SEGMENTS:
                lines.append(f"  s = XBRLExportXMLSegment(h, {segment} | XM_EXPORT_NEW_LINES);")
                lines.append(f'  StringToFile(s + "\\n", "{scratch}/{n}_{segment}.xml");')
            lines.append("  CloseHandle(h);")
        lines += ['  printf("done\\n");', "  return 0;", "}", ""]
        script = os.path.join(scratch, "xbrl_export.cx")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))
        run = subprocess.run([basic, script], capture_output=True, cwd=scratch, env=env)
        if run.returncode != 0 or "done" not in run.stdout.decode(errors="replace"):
            print(f"the script ended with {run.returncode}")
            print(run.stdout.decode(errors="replace")[-2000:])
            return 1
        document = os.path.join(scratch, "segment.xml")
        for n, file in enumerate(files):
            for segment in SEGMENTS:
                with open(os.path.join(scratch, f"{n}_{segment}.xml"), encoding="utf-8") as f:
                    body = f.read()
                with open(document, "w", encoding="utf-8") as f:
                    f.write(f'<?xml version="1.0" encoding="utf-8"?>\n<xbrli:xbrl{wrapper(file)}>\n{body}</xbrli:xbrl>\n')
                lint = subprocess.run(["xmllint", "--noout", document], capture_output=True, text=True)
                checked += 1
                if lint.returncode != 0:
                    failures += 1
                    print(f"{file} {segment}: {lint.stderr.strip()[:600]}")
    print(f"{len(files)} instances, {checked} segments, {failures} not well formed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
