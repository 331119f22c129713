#!/usr/bin/env python3
"""Peer check of the HTML writer: the driver given as the first argument
writes one document through every writer operation for each DTD code and
encoding below, and each document must

- pass `tidy -q -e` without errors (warnings allowed);
- pass `xmllint --html --noout` without errors;
- be well-formed XML when its DTD is an XHTML or XML form (`xmllint --noout`);
- parse in html5lib's strict mode when its DTD is HTML5;
- keep every text the driver gave (lxml's text content holds each).

Exit 0 when all hold, 1 with the failures listed, 77 when a peer is missing."""
import re
import shutil
import subprocess
import sys

try:
    import html5lib
    import lxml.html
except ImportError:
    print("lxml or html5lib missing: skipped")
    sys.exit(77)
if not shutil.which("tidy") or not shutil.which("xmllint"):
    print("tidy or xmllint missing: skipped")
    sys.exit(77)

# HTML 3.2, 4.01 Transitional and Strict, HTML5, XHTML 1.0 Transitional,
# Strict and 1.1, and the XML forms of the XHTML codes.
CODES = [3, 4, 5, 48, 6, 80, 128, 0x106, 0x150, 0x180]
ENCODINGS = [0, 1, 2, 3, 4]


def is_xml(code):
    return bool(code & 0x100) or (code & 0xFF) in (2, 6, 7, 80, 96, 128, 144)


def words(text):
    return re.sub(r"\s+", " ", text.replace("\xa0", " ")).strip()


def check_one(driver, code, encoding):
    run = subprocess.run([driver, hex(code), str(encoding)], capture_output=True)
    if run.returncode != 0:
        return [f"driver: {run.stderr.decode('utf-8', 'replace').strip()}"]
    document = run.stdout
    given = [line for line in run.stderr.decode("utf-8").splitlines() if line]
    failures = []

    tidy = subprocess.run(["tidy", "-q", "-e", "-utf8"], input=document, capture_output=True)
    errors = [line for line in tidy.stderr.decode("utf-8", "replace").splitlines() if " - Error: " in line]
    if tidy.returncode >= 2 or errors:
        failures.append("tidy: " + "; ".join(errors or [tidy.stderr.decode("utf-8", "replace")[:400]]))

    lint = subprocess.run(["xmllint", "--html", "--noout", "--encode", "utf-8", "-"], input=document,
                          capture_output=True)
    lint_errors = [line for line in lint.stderr.decode("utf-8", "replace").splitlines() if "error" in line]
    if lint.returncode != 0 or lint_errors:
        failures.append("xmllint --html: " + "; ".join(lint_errors[:5]))

    if is_xml(code):
        xml = subprocess.run(["xmllint", "--noout", "-"], input=document, capture_output=True)
        # An entity left to the external DTD is reported without failing the run.
        if xml.returncode != 0 or "error" in xml.stderr.decode("utf-8", "replace"):
            failures.append("not well-formed: " + xml.stderr.decode("utf-8", "replace")[:400])

    if (code & 0xFF) == 48:
        try:
            html5lib.HTMLParser(strict=True).parse(document.decode("utf-8"))
        except Exception as error:  # html5lib raises ParseError with the position
            failures.append(f"html5lib strict: {error}")

    tree = lxml.html.document_fromstring(document, parser=lxml.html.HTMLParser(encoding="utf-8"))
    text = words(tree.text_content())
    title = words(tree.findtext(".//title") or "")
    for item in given:
        if words(item) not in text and words(item) != title:
            failures.append(f"text lost: {item!r}")
    return failures


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    driver = sys.argv[1]
    failed = 0
    for code in CODES:
        for encoding in ENCODINGS:
            for failure in check_one(driver, code, encoding):
                print(f"code {code:#x} encoding {encoding}: {failure}")
                failed += 1
    print(f"{len(CODES) * len(ENCODINGS)} documents, {failed} failures")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
