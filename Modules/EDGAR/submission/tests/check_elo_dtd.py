#!/usr/bin/env python3
"""Checks the EDGAR submission vocabulary (tools/sgml_maps/vocabularies/
elo_dtd.txt) against the submission model: element tokens from 0x10000065
upward in the order of the names (0x100000C3 unused), each opening row with
its closing row, and every token of the field table (edgar_field_table.inc,
element and parent) and of the coded elements (qvxedgar_values.cpp) naming
its element. It also proves that the places left unnamed are those the file's
header lists, and that every name the writers spell themselves (it has no
token) would sort into one of them. Usage: check_elo_dtd.py ELO_DTD
FIELD_TABLE VALUES_SOURCE"""
import re
import sys

# The model's own tokens put these names out of alphabetical order.
FIXED_BY_THE_MODEL = {("issuingEntityName", "issuingEntityHasFileNumber"),
                      ("issuingEntityHasFileNumber", "issuingEntityFileNumber"),
                      ("securitizerHasCik", "securitizerFileNumber")}

# Names the writers spell themselves; each must fit an unnamed place. (The
# insurance product flag is spelled too, but it sorts next to 0x100000C3,
# which stays unused, so it is never to have a token.)
NAMED_BY_THE_WRITER = ("contactEmailAddress", "contactName", "contactPhoneNumber")


def fail(message):
    sys.exit("elo_dtd check: " + message)


def read_elements(path):
    opening, closing, section = {}, {}, None
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            section = line
            continue
        if section != "[elements]":
            continue
        name, token, flags = line.split()
        token, flags = int(token, 16), int(flags, 16)
        if name.startswith("/"):
            if flags != 0 or token >> 28 != 2:
                fail(f"line {number}: a closing row has token 0x2... and flags 0")
            closing[name[1:]] = token
        else:
            if flags != 1 or token >> 28 != 1:
                fail(f"line {number}: an opening row has token 0x1... and flags 1")
            if name in opening:
                fail(f"line {number}: {name} twice")
            opening[name] = token
    return opening, closing


def listed_unnamed(path):
    """The places the header says are unnamed ("# Unnamed: 0x86, 0x87, ...")."""
    text = " ".join(line[1:].strip() for line in open(path, encoding="utf-8") if line.startswith("#"))
    m = re.search(r"Unnamed: ((?:0x[0-9A-F]+(?:,| and) )*0x[0-9A-F]+)", text)
    if not m:
        fail("the header does not list the unnamed places")
    return {0x10000000 + int(t, 16) for t in re.findall(r"0x[0-9A-F]+", m.group(1))}


def check_free_places(path, opening, by_token):
    free = {t for t in range(0x10000065, 0x1000014F) if t not in by_token and t != 0x100000C3}
    if free != listed_unnamed(path):
        fail("unnamed places " + ", ".join(f"0x{t:08X}" for t in sorted(free)) +
             " differ from the header's list")
    for name in NAMED_BY_THE_WRITER:
        if name in opening:
            fail(f"{name} has a token; the writer should name it through the DTD")
        fits = False
        for token in free:
            before = max((t for t in by_token if t < token), default=None)
            after = min((t for t in by_token if t > token), default=None)
            if (before is None or by_token[before].lower() < name.lower()) and \
               (after is None or name.lower() < by_token[after].lower()):
                fits = True
        if not fits:
            fail(f"{name} sorts into no unnamed place")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    opening, closing = read_elements(sys.argv[1])
    for name, token in opening.items():
        if closing.get(name) != token + 0x10000000:
            fail(f"{name} has no closing row with token 0x{token + 0x10000000:08X}")
    if set(closing) - set(opening):
        fail("closing rows without opening rows: " + ", ".join(sorted(set(closing) - set(opening))))
    ordered = sorted(opening.items(), key=lambda item: item[1])
    if ordered[0][1] != 0x10000065:
        fail("the first element token is not 0x10000065")
    if ordered[-1][1] > 0x1000014E:
        fail("an element token past the 234 places")
    if 0x100000C3 in opening.values():
        fail("0x100000C3 names an element")
    if len(set(opening.values())) != len(opening):
        fail("two elements share a token")
    for (a, _), (b, _) in zip(ordered, ordered[1:]):
        if a.lower() > b.lower() and (a, b) not in FIXED_BY_THE_MODEL:
            fail(f"{a} before {b} is out of order")
    by_token = {token: name for name, token in opening.items()}
    check_free_places(sys.argv[1], opening, by_token)

    checked = 0
    row = re.compile(r'EDGAR_FIELD\("[^"]*", "[^"]*", (0x[0-9A-F]+)u, (0x[0-9A-F]+)u, -?\d+\)\s*//\s*(\d+)\s*(.*)$')
    for line in open(sys.argv[2], encoding="utf-8"):
        m = row.search(line)
        if not m:
            continue
        token, parent, field, rest = int(m.group(1), 16), int(m.group(2), 16), m.group(3), m.group(4)
        if token == 0:
            continue
        words = rest.split()
        if by_token.get(token) != words[0]:
            fail(f"field {field}: token 0x{token:08X} names {by_token.get(token)}, not {words[0]}")
        if parent and (len(words) < 3 or by_token.get(parent) != words[2]):
            fail(f"field {field}: parent 0x{parent:08X} names {by_token.get(parent)}")
        checked += 1
    if checked < 170:
        fail(f"only {checked} field rows read from the field table")
    for name, token in re.findall(r"tok_(\w+) = (0x[0-9A-F]+),", open(sys.argv[3], encoding="utf-8").read()):
        if by_token.get(int(token, 16)) != name:
            fail(f"{name} is not element 0x{int(token, 16):08X}")
        checked += 1
    print(f"elo_dtd: {len(opening)} elements, {checked} model tokens checked")


if __name__ == "__main__":
    main()
