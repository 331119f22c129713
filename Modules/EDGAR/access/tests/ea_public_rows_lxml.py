#!/usr/bin/env python3
# The filing rows of browse pages as lxml.html reads them, compared with the
# rows the look-ups collected from the same pages. Usage:
#   ea_public_rows_lxml.py --site https://localhost:PORT --ca CA.pem
#       --paths PATHS.txt --ours ROWS.tsv
# PATHS.txt holds the page paths asked for, one a line; ROWS.tsv the
# collected rows, seven tab-separated columns (form, index path, date, file
# number, film number, description, accession) with "\r" written as "\\r".
# Exits 0 when the rows agree, else 1 after printing the first difference.
import argparse
import html
import re
import ssl
import sys
import urllib.request

import lxml.html


def lxml_rows(page):
    document = lxml.html.fromstring(page)
    rows = []
    for tr in document.xpath('//table[@summary="Results"]/tr[td]'):
        cells = tr.xpath("./td")
        if len(cells) < 5:
            break
        links = cells[1].xpath(".//a/@href")
        description = cells[2].text_content()
        accession = re.search(r"Acc-no: ([^\xa0]*)", description)
        numbers = [t.strip() for t in cells[4].xpath(".//text()") if t.strip()]
        rows.append([cells[0].text_content().strip(), links[0] if links else "", cells[3].text_content().strip(),
                     numbers[0] if numbers else "", numbers[1] if len(numbers) > 1 else "",
                     description.strip(), accession.group(1).strip() if accession else ""])
    return rows


def ours_normalized(line):
    fields = line.rstrip("\n").split("\t")
    fields = [f.replace("\\r", "\r") for f in fields]
    # The look-ups keep a cell's entities and mark a line break with CR;
    # lxml decodes the one and drops the other.
    fields[5] = html.unescape(fields[5].replace("\r", "")).strip()
    return fields


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--ca", required=True)
    parser.add_argument("--paths", required=True)
    parser.add_argument("--ours", required=True)
    args = parser.parse_args()
    context = ssl.create_default_context(cafile=args.ca)
    theirs = []
    with open(args.paths) as f:
        for path in (line.strip() for line in f):
            if path:
                with urllib.request.urlopen(args.site + path, context=context) as reply:
                    theirs += lxml_rows(reply.read())
    with open(args.ours, encoding="utf-8") as f:
        ours = [ours_normalized(line) for line in f if line.strip()]
    if len(ours) != len(theirs):
        print("rows: ours %d, lxml %d" % (len(ours), len(theirs)))
        return 1
    for i, (a, b) in enumerate(zip(ours, theirs)):
        if a != b:
            print("row %d differs:\n ours %r\n lxml %r" % (i, a, b))
            return 1
    print("%d rows agree" % len(ours))
    return 0


if __name__ == "__main__":
    sys.exit(main())
