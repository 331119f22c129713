#!/usr/bin/env python3
"""Data-loss guard of the head rewrites over a sample of Python's HTML manual.

Every fifth page of Debian's python3.11-doc (sorted by path) is rewritten by
html_header_peer --rewrite as the property pages do it (clean head, clean
footer, stray head tags between the two) into a copy. The body text of the
copy (lxml text_content(), white space runs counted as one blank) must equal
the original's, and xmllint --html --noout must report no error on the copy
that it does not report on the original.
Usage: html_header_rewrite_check.py path/to/html_header_peer [folder] (exit 77: peers missing)
"""
import collections
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

DOCS = "/usr/share/doc/python3.11/html"


def sample(folder, step=5):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith(".html")]
    return sorted(pages)[::step]


def body_text(path, lxml_html):
    root = lxml_html.parse(path, lxml_html.HTMLParser(encoding="utf-8")).getroot()
    body = root.find(".//body")
    return re.sub(r"\s+", " ", body.text_content() if body is not None else "").strip()


def xmllint_errors(path):
    out = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True, check=False)
    messages = []
    for line in out.stderr.decode("utf-8", "replace").splitlines():
        match = re.match(r"^.*?:\d+: (.*)$", line)
        if match:
            messages.append(match.group(1).strip())
    return collections.Counter(messages)


def run(argv):
    peer = argv[1]
    folder = argv[2] if len(argv) > 2 else DOCS
    try:
        import lxml.html as lxml_html
    except ImportError:
        # python3-lxml belongs to Debian's own interpreter.
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
                os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + argv[1:])
        print("python3-lxml is missing: skipped")
        return 77
    if not os.path.isdir(folder) or not shutil.which("xmllint"):
        print(folder + " (python3.11-doc) or xmllint (libxml2-utils) is missing: skipped")
        return 77
    pages = sample(folder)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        arguments = ["--rewrite"]
        copies = []
        for i, page in enumerate(pages):
            copy = os.path.join(work, "%04d-%s" % (i, os.path.basename(page)))
            copies.append(copy)
            arguments += [page, copy]
        out = subprocess.run([peer] + arguments, capture_output=True, check=False)
        records = [json.loads(l) for l in out.stdout.decode("utf-8", "replace").splitlines() if l.strip()]
        if len(records) != len(pages):
            print("the peer driver gave %d records for %d pages" % (len(records), len(pages)))
            return 1
        removed = 0
        for page, copy, record in zip(pages, copies, records):
            if record["result"] < 0:
                print("%s: the rewrite gave %d" % (page, record["result"]))
                failures += 1
                continue
            removed += record["removed"]
            before, after = body_text(page, lxml_html), body_text(copy, lxml_html)
            if before != after:
                failures += 1
                at = next((i for i, (a, b) in enumerate(zip(before, after)) if a != b), min(len(before), len(after)))
                print("%s: body text differs at %d\n  before: %r\n  after:  %r"
                      % (page, at, before[max(0, at - 60):at + 60], after[max(0, at - 60):at + 60]))
            new = xmllint_errors(copy) - xmllint_errors(page)
            if new:
                failures += 1
                print("%s: new xmllint errors: %s" % (page, dict(new)))
    print("%d pages rewritten (%d stray head tags removed); %d failures" % (len(pages), removed, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
