#!/usr/bin/env python3
"""Peer check of the HTML tidy over Debian's HTML manuals and the Clorox filing.

Every page of a sample of python3.11-doc, postgresql-doc-15 and git-doc (an
evenly spread sample of each, sorted by path) and the filing is tidied by
sgml_tidy_peer with code breaks, line endings, rewrapping, tags rewritten
from the element model and characters repaired. The tidied page must keep
the body text of the original (lxml text_content(): the same characters, and every break
between words still a break; the line ends between blocks may add breaks) and must not draw xmllint --html --noout or tidy -q -e errors that
the original does not. The tidy's "Bad Character" and removed-tag reports
are set beside tidy's own entity and unknown-element warnings (differences
listed, not failed).
Usage: sgml_tidy_peer_check.py path/to/sgml_tidy_peer [pages per manual] (exit 77: peers missing)
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

MANUALS = ["/usr/share/doc/python3.11/html", "/usr/share/doc/postgresql-doc-15/html", "/usr/share/doc/git/html"]
# The outside documents kept in the tree (tests/data/README.md).
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
FILING = os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm")
# Code breaks, line endings, wrap, rewritten tags, repaired characters.
OPTIONS = "C7"


def sample(folder, count):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith((".html", ".htm"))]
    pages.sort()
    step = max(1, len(pages) // count)
    return pages[::step][:count]


def boundaries(text):
    """The text without white space, and the offsets in it where white space stood."""
    squeezed, at = [], set()
    for word in text.split(" "):
        if word:
            squeezed.append(word)
            at.add(sum(len(w) for w in squeezed))
    return "".join(squeezed), at


def text_kept(before, after):
    """The same characters, and every word break of the original still there;
    the tidy may add breaks only where its line ends stand between blocks."""
    a, breaks_a = boundaries(before)
    b, breaks_b = boundaries(after)
    return a == b and breaks_a <= breaks_b


def body_text(data, lxml_html):
    try:
        root = lxml_html.document_fromstring(data)
    except Exception:  # an empty page
        return ""
    body = root.find(".//body")
    node = body if body is not None else root
    return re.sub(r"\s+", " ", node.text_content()).strip()


def errors_of(command, path, pattern):
    out = subprocess.run(command + [path], capture_output=True, check=False)
    found = []
    for line in out.stderr.decode("utf-8", "replace").splitlines():
        match = re.match(pattern, line)
        if match:
            found.append(match.group(1).strip())
    return collections.Counter(found)


def xmllint_errors(path):
    return errors_of(["xmllint", "--html", "--noout"], path, r"^.*?:\d+: (?:HTML parser )?error ?: (.*)$")


def tidy_errors(path):
    return errors_of(["tidy", "-q", "-e"], path, r"^line \d+ column \d+ - Error: (.*)$")


def tidy_warnings(path):
    return errors_of(["tidy", "-q", "-e"], path, r"^line \d+ column \d+ - Warning: (.*)$")


def run(argv):
    peer = argv[1]
    count = int(argv[2]) if len(argv) > 2 else 60
    try:
        import lxml.html as lxml_html
    except ImportError:
        # python3-lxml belongs to Debian's own interpreter.
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
                os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + argv[1:])
        print("python3-lxml is missing: skipped")
        return 77
    if not shutil.which("xmllint") or not shutil.which("tidy"):
        print("xmllint (libxml2-utils) or tidy is missing: skipped")
        return 77
    pages = []
    for manual in MANUALS:
        if os.path.isdir(manual):
            pages += sample(manual, count)
        else:
            print("%s is missing: not checked" % manual)
    if not os.path.isfile(FILING):
        print(f"the filing {FILING} is missing")
        return 1
    pages.append(FILING)
    failures = 0
    bad_ours = bad_theirs = removed_ours = unknown_theirs = 0
    with tempfile.TemporaryDirectory() as work:
        for i, page in enumerate(pages):
            out = subprocess.run([peer, OPTIONS, page], capture_output=True, check=False)
            if out.returncode != 0:
                failures += 1
                print("%s: the tidy ended with %d: %s" % (page, out.returncode, out.stderr[-300:]))
                continue
            tidied = os.path.join(work, "%04d-%s" % (i, os.path.basename(page)))
            with open(tidied, "wb") as f:
                f.write(out.stdout)
            with open(page, "rb") as f:
                original = f.read()
            before, after = body_text(original, lxml_html), body_text(out.stdout, lxml_html)
            if not text_kept(before, after):
                failures += 1
                at = next((k for k, (a, b) in enumerate(zip(before, after)) if a != b), min(len(before), len(after)))
                print("%s: body text differs at %d\n  before: %r\n  after:  %r"
                      % (page, at, before[max(0, at - 60):at + 60], after[max(0, at - 60):at + 60]))
            new = xmllint_errors(tidied) - xmllint_errors(page)
            if new:
                failures += 1
                print("%s: new xmllint errors: %s" % (page, dict(new)))
            new = tidy_errors(tidied) - tidy_errors(page)
            if new:
                failures += 1
                print("%s: new tidy errors: %s" % (page, dict(new)))
            messages = out.stderr.decode("utf-8", "replace").splitlines()
            ours_bad = sum(1 for m in messages if "\tBad Character: " in m)
            ours_removed = sum(1 for m in messages if "\tUnknown (HTML) tag removed: " in m)
            warnings = tidy_warnings(page)
            theirs_bad = sum(n for w, n in warnings.items() if "entity" in w)
            theirs_unknown = sum(n for w, n in warnings.items() if "is not recognized" in w)
            bad_ours += ours_bad
            bad_theirs += theirs_bad
            removed_ours += ours_removed
            unknown_theirs += theirs_unknown
            if ours_bad != theirs_bad or ours_removed != theirs_unknown:
                print("%s: bad characters %d (tidy's entity warnings %d), removed tags %d (tidy's unknown %d)"
                      % (page, ours_bad, theirs_bad, ours_removed, theirs_unknown))
    print("%d pages tidied; bad characters %d (tidy %d), removed tags %d (tidy %d); %d failures"
          % (len(pages), bad_ours, bad_theirs, removed_ours, unknown_theirs, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
