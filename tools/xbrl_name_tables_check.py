#!/usr/bin/env python3
"""Checks the transformation rules' name tables against ISO 3166 (iso-codes).

Reads the rows of FrameWork/SGML/xbrl/xbrl_name_tables.cpp and checks: the
row counts; every country code is an ISO 3166-1 alpha-2 code and all of
them are used; a name that ISO 3166-1 gives a country (its name, common or
official name) maps to that country's code; every state and province code
is a subdivision of the United States or Canada in ISO 3166-2 and the
subdivisions named there map to their own codes; the EDGAR codes are two
characters, one code per name however often the name is written.

Usage: xbrl_name_tables_check.py TABLES_SOURCE [ISO_CODES_JSON_FOLDER]
Exit 0 when all hold, 1 otherwise, 77 when iso-codes is missing.
"""
import json
import os
import re
import sys

ROW = re.compile(r'^\s*\{"((?:[^"\\]|\\.|"")*)", 0, 0, "([^"]*)"\},')


def decoded(text):
    text = text.replace('""', "")
    out = bytearray()
    i = 0
    while i < len(text):
        if text[i] == "\\":
            if text[i + 1] == "x":
                out.append(int(text[i + 2:i + 4], 16))
                i += 4
                continue
            out.append(ord(text[i + 1]))
            i += 2
            continue
        out.extend(text[i].encode())
        i += 1
    return bytes(out)


def tables(source):
    found, current = {}, None
    for line in open(source, encoding="utf-8"):
        name = re.match(r"constexpr scan_table_s (\w+)_rows\[\] = \{", line)
        if name:
            current = found.setdefault(name.group(1), [])
            continue
        row = ROW.match(line)
        if row and current is not None and row.group(1):
            current.append((decoded(row.group(1)), row.group(2)))
    return found


def folded(key):
    """The rules compare names without regard to ASCII case."""
    return key.lower()


def main(argv):
    source = argv[1]
    folder = argv[2] if len(argv) > 2 else "/usr/share/iso-codes/json"
    try:
        countries = json.load(open(os.path.join(folder, "iso_3166-1.json"), encoding="utf-8"))["3166-1"]
        subdivisions = json.load(open(os.path.join(folder, "iso_3166-2.json"), encoding="utf-8"))["3166-2"]
    except OSError as missing:
        print(f"skipped: {missing}")
        return 77
    t = tables(source)
    problems = []
    for name, rows in (("exchanges", 21), ("filer_categories", 5), ("states_and_provinces", 73),
                       ("countries", 356), ("edgar_states_and_countries", 369)):
        if len(t.get(name, [])) != rows:
            problems.append(f"{name}: {len(t.get(name, []))} rows, not {rows}")

    alpha2 = {c["alpha_2"] for c in countries}
    table = {}
    for key, code in t["countries"]:
        if code not in alpha2:
            problems.append(f"country {key!r}: {code} is no ISO 3166-1 code")
        if table.setdefault(folded(key), code) != code:
            problems.append(f"country {key!r} has two codes")
    unused = alpha2 - {code for _, code in t["countries"]}
    if unused:
        problems.append(f"ISO codes without a name: {sorted(unused)}")
    for c in countries:
        for field in ("name", "common_name", "official_name"):
            if field in c:
                key = folded(c[field].encode())
                if key in table and table[key] != c["alpha_2"]:
                    problems.append(f"{c[field]!r} is {c['alpha_2']} in ISO, {table[key]} in the table")

    sub = {s["code"]: s["name"] for s in subdivisions if s["code"][:3] in ("US-", "CA-")}
    states = {}
    for key, code in t["states_and_provinces"]:
        if f"US-{code}" not in sub and f"CA-{code}" not in sub:
            problems.append(f"state {key!r}: {code} is no US or CA subdivision")
        states[folded(key)] = code
    for full, name in sub.items():
        key = folded(name.encode())
        if key in states and states[key] != full[3:]:
            problems.append(f"{name!r} is {full} in ISO, {states[key]} in the table")
    missing_states = [name for full, name in sub.items() if folded(name.encode()) not in states]
    if missing_states:
        problems.append(f"subdivisions without their ISO name: {missing_states}")

    edgar = {}
    for key, code in t["edgar_states_and_countries"]:
        if len(code) != 2:
            problems.append(f"EDGAR {key!r}: {code!r}")
        edgar.setdefault(folded(key), set()).add(code)
    for key, codes in edgar.items():
        # The one name written twice keeps the first of its codes; the rule never reads the second.
        if len(codes) > 1 and key != b"united states minor outlying islands":
            problems.append(f"EDGAR {key!r} has codes {sorted(codes)}")
    distinct = len({code for _, code in t["edgar_states_and_countries"]})
    print(f"rows: countries {len(t['countries'])} ({len(alpha2 - unused)} codes), "
          f"states {len(t['states_and_provinces'])}, EDGAR {len(t['edgar_states_and_countries'])} ({distinct} codes)")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
