#!/usr/bin/env python3
"""Checks the compiled-in character entity table against Python's html.entities.

The table must hold exactly the HTML 4.01 entities (html.entities.name2codepoint)
plus "&apos;", each with its code point; the characters of the Windows-1252
range 0x80-0x9F carry (code point << 16) | their Windows-1252 byte.
Usage: check_char_entities.py path/to/dtd_predef_tables.cpp
"""
import html.entities
import re
import sys


def main(path):
    text = open(path, encoding="utf-8").read()
    block = text.split("predef_char_entities[] = {", 1)[1].split("};", 1)[0]
    rows = re.findall(r'\{"&([A-Za-z0-9]+);", (0x[0-9A-Fa-f]+), (0x[0-9A-Fa-f]+)\}', block)
    expected = dict(html.entities.name2codepoint, apos=0x27)
    problems = []
    seen = set()
    for name, token, flags in rows:
        token, flags = int(token, 16), int(flags, 16)
        seen.add(name)
        if name not in expected:
            problems.append(f"&{name}; is not an HTML 4.01 entity")
            continue
        code = expected[name]
        if token > 0xFFFF:
            byte = token & 0xFFFF
            if token >> 16 != code or not 0x80 <= byte <= 0x9F:
                problems.append(f"&{name}; token {token:#x} for U+{code:04X}")
            elif bytes([byte]).decode("cp1252") != chr(code):
                problems.append(f"&{name}; byte {byte:#x} is not U+{code:04X} in Windows-1252")
            elif flags != 2:
                problems.append(f"&{name}; flags {flags} (expected 2)")
        elif token != code:
            problems.append(f"&{name}; token {token:#x}, expected {code:#x}")
    for name in sorted(set(expected) - seen):
        problems.append(f"&{name}; is missing")
    if len(rows) != len(expected):
        problems.append(f"{len(rows)} rows, expected {len(expected)}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
