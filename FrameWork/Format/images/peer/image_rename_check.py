#!/usr/bin/python3
"""Checks the reference rename over 50 pages of Debian's git-doc.

Each page gets image references added: IMG and A tags whose SRC or HREF is
the old reference (some differing only in case or by a suffix), an ALT and a
text that name it. image_rename_peer renames the old reference to the new
one in every page. Every tag whose SRC or HREF equalled the old reference
must now have the new one with its other attributes as they were; every
other line, and every other tag of a changed line, must be unchanged (line
ends aside: the document model saves with CR LF).
Usage: image_rename_check.py path/to/image_rename_peer
(exit 77: git-doc missing)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = "/usr/share/doc/git/html"
OLD, NEW = "images/logo.png", "images/renamed-logo.png"
ADDED = ('<p><img src="images/logo.png" alt="images/logo.png"> <a href="images/logo.png">logo</a>\n'
         '<img src="Images/logo.png"> <img src="images/logo.png.bak"> <a class="x" href=\'images/logo.png\'>big</a></p>\n'
         '<p>The file images/logo.png is the logo.</p>\n')
TAG = re.compile(r"<[A-Za-z][^<>]*>")
ATTRIBUTE = re.compile(r"""([A-Za-z_:][-A-Za-z0-9_:.]*)\s*(?:=\s*("[^"]*"|'[^']*'|[^\s>]+))?""")


def attributes(tag):
    name = re.match(r"<([A-Za-z0-9]+)", tag).group(1).lower()
    values = {}
    for key, value in ATTRIBUTE.findall(tag[len(name) + 1:-1]):
        values[key.lower()] = value.strip("\"'") if value else None
    return name, values


def expected_tag(tag):
    name, values = attributes(tag)
    for key in ("src", "href"):
        if values.get(key) == OLD:
            values[key] = NEW
    return name, values


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if not os.path.isdir(SOURCE):
        print("git-doc is not installed")
        return 77
    names = sorted(n for n in os.listdir(SOURCE) if n.endswith(".html"))[:50]
    work = tempfile.mkdtemp(prefix="image_rename_check_")
    try:
        before = {}
        for name in names:
            text = open(os.path.join(SOURCE, name), "rb").read().decode("utf-8", "replace").replace("\r\n", "\n")
            body = text.find("<body")
            end = text.find(">", body) + 1 if body >= 0 else 0
            text = text[:end] + "\n" + ADDED + text[end:]
            before[name] = text
            open(os.path.join(work, name), "wb").write(text.encode("utf-8"))
        run = subprocess.run([sys.argv[1], work, OLD, NEW], capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            print("image_rename_peer failed:", run.stderr)
            return 1
        counts = dict(line.split() for line in run.stdout.splitlines())
        faults = []
        for name in names:
            after = open(os.path.join(work, name), "rb").read().decode("utf-8", "replace").replace("\r\n", "\n")
            old_lines, new_lines = before[name].split("\n"), after.split("\n")
            if len(old_lines) != len(new_lines):
                faults.append("%s: %d lines became %d" % (name, len(old_lines), len(new_lines)))
                continue
            changed = 0
            for number, (old, new) in enumerate(zip(old_lines, new_lines), 1):
                if old == new:
                    continue
                old_tags, new_tags = TAG.findall(old), TAG.findall(new)
                if TAG.sub("", old) != TAG.sub("", new) or len(old_tags) != len(new_tags):
                    faults.append("%s:%d: text outside the tags changed" % (name, number))
                    continue
                for old_tag, new_tag in zip(old_tags, new_tags):
                    if old_tag == new_tag:
                        continue
                    if expected_tag(old_tag) != attributes(new_tag) or expected_tag(old_tag) == attributes(old_tag):
                        faults.append("%s:%d: %s became %s" % (name, number, old_tag, new_tag))
                    changed += 1
            if changed != 3 or counts.get(name) != "3":
                faults.append("%s: %d tags changed, the tool counted %s (3 expected)" % (name, changed, counts.get(name)))
        for fault in faults[:20]:
            print(fault)
        print("%d pages, %d faults" % (len(names), len(faults)))
        return 1 if faults else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
