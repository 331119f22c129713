#!/usr/bin/env python3
"""Checks the core-attribute tool's writing against html5lib.

For the Clorox 10-K filing and the libxslt manual page of tests/data, and
for each edit (a CLASS, a TITLE with quotes, an ampersand and angle
brackets, a LANG set on every element of the document), the driver writes
the edited document; html5lib then reads both:
  - the edited document gives no parse error the original did not;
  - the trees have the same elements in the same order;
  - every element keeps every attribute it had, with the same value (a
    keyword may change its case), but the edited one, which holds the value
    written; a STYLE is compared by presence only, since the tag writer
    writes its declarations again in its own form (counted for information).

Usage: tools/forms_html5lib_check.py PATH/TO/forms_edit_peer
Exit code 0 when all agree, 1 on a difference, 77 when html5lib or the
pages are missing.
"""
import collections
import os
import subprocess
import sys
import tempfile

try:
    import html5lib
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PAGES = [
    os.path.join(ROOT, "tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm"),
    os.path.join(ROOT, "tests/data/mht/libxslt-extra.html"),
]
EDITS = [("CLASS", "edited"), ("TITLE", 'say "hi" & <bye>'), ("LANG", "fr")]


def read(path):
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
    with open(path, "rb") as f:
        tree = parser.parse(f.read(), transport_encoding="utf-8")
    errors = collections.Counter(code for _, code, _ in parser.errors)
    return list(tree.iter()), errors


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    driver = sys.argv[1]
    pages = [p for p in PAGES if os.path.exists(p)]
    if not pages:
        print("skipped: no pages")
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        for page in pages:
            before, before_errors = read(page)
            for attribute, value in EDITS:
                out = os.path.join(scratch, "edited.html")
                run = subprocess.run([driver, page, out, attribute, value], capture_output=True, text=True)
                if run.returncode != 0:
                    print(f"{page} {attribute}: the driver failed: {run.stderr.strip()}")
                    failures += 1
                    continue
                after, after_errors = read(out)
                name = os.path.basename(page)
                new_errors = after_errors - before_errors
                if new_errors:
                    print(f"{name} {attribute}: new parse errors {dict(new_errors)}")
                    failures += 1
                if [e.tag for e in before] != [e.tag for e in after]:
                    print(f"{name} {attribute}: the elements differ")
                    failures += 1
                    continue
                key = attribute.lower()
                lost = restyled = recased = 0
                for old, new in zip(before, after):
                    if not isinstance(old.tag, str):
                        continue
                    kept = {k: v for k, v in old.attrib.items() if k != key}
                    now = {k: v for k, v in new.attrib.items() if k != key}
                    if "style" in kept and "style" in now:
                        restyled += kept.pop("style") != now.pop("style")
                    if kept.keys() == now.keys() and kept != now and all(
                            kept[k].lower() == now[k].lower() for k in kept):
                        recased += 1
                        kept = now
                    if kept != now:
                        if lost < 3:
                            print(f"{name} {attribute}: <{old.tag}> {kept} became {now}")
                        lost += 1
                    elif key in new.attrib and new.attrib[key] != value:
                        if lost < 3:
                            print(f"{name} {attribute}: <{old.tag}> {key}={new.attrib[key]!r}")
                        lost += 1
                if lost:
                    failures += 1
                print(f"{name} {attribute}: {run.stdout.strip()} written; {len(after)} elements read back,"
                      f" {lost} differing, {restyled} styles and {recased} keywords written in another form")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
