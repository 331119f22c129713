#!/usr/bin/env python3
"""The golden notice pages must parse in html5lib and pass `tidy -q -e` with
no complaint beyond the ones every page of the HTML writer's default form
has (no DOCTYPE; tidy's HTML5 view of the table's align attribute)."""
import glob
import os
import subprocess
import sys

try:
    import html5lib
except ImportError:
    print("html5lib is missing")
    sys.exit(77)

ACCEPTED_HTML5LIB = {"expected-doctype-but-got-start-tag"}
ACCEPTED_TIDY = ("missing <!DOCTYPE> declaration", '<table> attribute "align" not allowed for HTML5')


def main(folder):
    pages = sorted(glob.glob(os.path.join(folder, "*.htm")))
    if not pages:
        print("no pages in", folder)
        return 1
    failures = 0
    for page in pages:
        data = open(page, "rb").read()
        parser = html5lib.HTMLParser(strict=False)
        parser.parse(data)
        for position, code, values in parser.errors:
            if code not in ACCEPTED_HTML5LIB:
                print(f"{page}: html5lib {code} at {position} {values}")
                failures += 1
        tidy = subprocess.run(["tidy", "-q", "-e", page], capture_output=True, text=True)
        for line in tidy.stderr.splitlines():
            if line.strip() and not any(text in line for text in ACCEPTED_TIDY):
                print(f"{page}: tidy {line}")
                failures += 1
    print(f"{len(pages)} pages, {failures} complaints")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
