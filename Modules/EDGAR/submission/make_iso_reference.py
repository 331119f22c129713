#!/usr/bin/env python3
"""Writes the EDGAR library's two ISO reference files from Debian's iso-codes
data (iso_3166-1.json, iso_3166-2.json and iso_3166-3.json):

  "ISO States.dat": code|NAME lines, the US and Canadian subdivisions
      (US-GA|GEORGIA, CA-ON|ONTARIO, CANADA) and every country (GE|GEORGIA);
  "ISO 3166-1.dat": CSV records name,alpha-2,alpha-3,numeric,reservation,
      the assigned codes and, marked "withdrawn", the withdrawn alpha-2 codes
      that no assigned record uses any more.

Names are written in Windows-1252, as the reference files are 8-bit text.
Usage: make_iso_reference.py JSON_FOLDER OUTPUT_FOLDER
"""
import csv
import io
import json
import os
import sys


def load(folder, name, key):
    with open(os.path.join(folder, name), encoding="utf-8") as f:
        return json.load(f)[key]


def write(path, text):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(text.encode("cp1252", errors="replace"))
    os.replace(tmp, path)


def main():
    source, target = sys.argv[1], sys.argv[2]
    os.makedirs(target, exist_ok=True)
    countries = load(source, "iso_3166-1.json", "3166-1")
    subdivisions = load(source, "iso_3166-2.json", "3166-2")
    withdrawn = load(source, "iso_3166-3.json", "3166-3")

    lines = []
    for s in subdivisions:
        code = s["code"]
        if code.startswith("US-"):
            lines.append(f"{code}|{s['name'].upper()}")
        elif code.startswith("CA-"):
            lines.append(f"{code}|{s['name'].upper()}, CANADA")
    for c in countries:
        lines.append(f"{c['alpha_2']}|{c['name'].upper()}")
    write(os.path.join(target, "ISO States.dat"), "\r\n".join(sorted(lines)) + "\r\n")

    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\r\n")
    assigned = {c["alpha_2"] for c in countries}
    for c in countries:
        writer.writerow([c["name"], c["alpha_2"], c["alpha_3"], c["numeric"], ""])
    for w in withdrawn:
        code2 = w.get("alpha_2") or w["alpha_4"][:2]
        if code2 in assigned:
            continue
        assigned.add(code2)
        writer.writerow([w["name"], code2, w.get("alpha_3", ""), w.get("numeric", ""), "withdrawn"])
    write(os.path.join(target, "ISO 3166-1.dat"), out.getvalue())


if __name__ == "__main__":
    main()
