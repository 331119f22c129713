#!/usr/bin/env python3
"""Checks HTML that real programs put on the clipboard, pasted into an HTML
document, against html5lib, tidy and lxml.

For each capture in FrameWork/Clipboard/paste/tests/data (Chromium and
LibreOffice Writer, see the README there), the driver pastes it as block HTML
into a small document. The result must parse with html5lib without an error
that neither the document before the paste nor the capture read alone gives;
`tidy -q -e` must report no error that neither of those reports; and the
text of the result's body must be the document's own text around lxml's
text_content() of the capture's body (white space runs read as one space).

Usage: tools/clip_html_paste_peer_check.py PATH/TO/html_paste_peer DATA_FOLDER
Exit code 0 when all agree, 1 on a difference, 77 when a peer is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import html5lib
    import lxml.html
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

CAPTURES = ["chromium_users_and_groups.html", "libreoffice_task_form.html"]


def html5lib_errors(data):
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    parser.parse(data)
    return {error[1] for error in parser.errors}


def tidy_errors(path):
    run = subprocess.run(["tidy", "-q", "-e", path], capture_output=True, text=True, errors="replace")
    errors = set()
    for line in run.stderr.splitlines():
        found = re.search(r"Error: (.*)", line)
        if found:
            errors.add(found.group(1).strip())
    return errors


def flat(text):
    return " ".join(text.split())


def body_text(data):
    return flat(lxml.html.document_fromstring(data).body.text_content())


def main():
    peer, data_folder = sys.argv[1], sys.argv[2]
    if shutil.which("tidy") is None:
        print("skipped: tidy is missing")
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for name in CAPTURES:
            capture = os.path.join(data_folder, name)
            before = os.path.join(work, name + ".before.htm")
            after = os.path.join(work, name + ".after.htm")
            run = subprocess.run([peer, capture, before, after], capture_output=True, text=True)
            if run.returncode != 0:
                print(f"FAIL {name}: the driver ended with {run.returncode}: {run.stderr.strip()}")
                failures += 1
                continue
            with open(capture, "rb") as f:
                offered = f.read()
            with open(before, "rb") as f:
                old = f.read()
            with open(after, "rb") as f:
                new = f.read()
            problems = []
            known = html5lib_errors(old) | html5lib_errors(offered)
            added = html5lib_errors(new) - known
            if added:
                problems.append(f"html5lib errors the paste brought: {sorted(added)}")
            known = tidy_errors(before) | tidy_errors(capture)
            added = tidy_errors(after) - known
            if added:
                problems.append(f"tidy errors the paste brought: {sorted(added)}")
            old_text = body_text(old)
            expected = old_text.replace("before after", "before " + body_text(offered) + " after")
            got = body_text(new)
            if got != expected:
                at = next((n for n, (a, b) in enumerate(zip(got, expected)) if a != b), min(len(got), len(expected)))
                problems.append(f"text differs at {at}: {got[max(0, at - 40):at + 40]!r} "
                                f"instead of {expected[max(0, at - 40):at + 40]!r}")
            if problems:
                failures += 1
                for problem in problems:
                    print(f"FAIL {name}: {problem}")
            else:
                print(f"ok   {name}: {len(offered)} bytes pasted, {len(got)} characters of text")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
