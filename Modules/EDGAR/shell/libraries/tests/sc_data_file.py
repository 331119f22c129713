#!/usr/bin/env python3
"""Writes and reads the series and class library's data file from its table
of offsets with struct, for the library's tests.

usage: sc_data_file.py write FORMAT OUT KEY_HEX JSON_FILE
       sc_data_file.py read FORMAT IN KEY_HEX

KEY_HEX is the library's 16-byte key. JSON holds {"trusts": [...],
"series": [...], "classes": [...]} with the records' fields by name; read
prints the same form. Trust CIKs and CCCs are protected with the key as the
library protects them.
"""
import json
import os
import struct
import sys

FIRST_PAIRS = [[(0, 5), (3, 12), (7, 10)], [(1, 9), (2, 14), (4, 11)], [(6, 13), (8, 15), (0, 10)],
               [(2, 7), (5, 11), (9, 14)]]
SECOND_PAIRS = [[(1, 8), (4, 13), (6, 15)], [(0, 6), (3, 10), (7, 12)], [(1, 4), (3, 9), (11, 14)],
                [(0, 13), (4, 8), (10, 15)]]

TRUST = struct.Struct("<256si65s65s2x")
SERIES = struct.Struct("<256si151s11s6s13i")
OLD_SERIES = struct.Struct("<256si151s11s6s")
CLASS = struct.Struct("<12sii151s11s34s")
assert (TRUST.size, SERIES.size, OLD_SERIES.size, CLASS.size) == (392, 480, 428, 216)


def exchange(block, pairs):
    for a, b in pairs:
        block[a], block[b] = block[b], block[a]


def nibbles(block):
    for i in range(8):
        a, b = block[i], block[15 - i]
        block[i] = (a & 0xF0) | (b & 0x0F)
        block[15 - i] = (b & 0xF0) | (a & 0x0F)


def mix(block, key):
    for k in range(16):
        block[k] ^= ((key[k] & 0x0F) << 4) | (key[15 - k] >> 4)


def encode(text, key):
    n = len(text)
    padding = (16 - (n + 4) % 16) % 16
    work = bytearray(text) + bytearray(b % 255 for b in os.urandom(padding)) + struct.pack("<I", n)
    for b in range(len(work) // 16):
        block = work[b * 16:b * 16 + 16]
        nibbles(block)
        exchange(block, FIRST_PAIRS[b % 4])
        mix(block, key)
        exchange(block, SECOND_PAIRS[b % 4])
        work[b * 16:b * 16 + 16] = block
    return bytes(work)


def decode(data, key):
    work = bytearray(data)
    for b in range(len(work) // 16):
        block = work[b * 16:b * 16 + 16]
        exchange(block, SECOND_PAIRS[b % 4])
        mix(block, key)
        exchange(block, FIRST_PAIRS[b % 4])
        nibbles(block)
        work[b * 16:b * 16 + 16] = block
    n = struct.unpack("<I", work[-4:])[0]
    return bytes(work[:n])


def protected(text, key):
    coded = encode(text.encode("latin-1"), key)
    return coded.ljust(64, b"\0") + bytes([len(coded)])


def unprotected(field, key):
    length = field[64]
    return decode(field[:length], key).decode("latin-1") if length else ""


def text(raw):
    return raw.split(b"\0", 1)[0].decode("latin-1")


def write(fmt, out, key, data):
    trusts, series, classes = data["trusts"], data["series"], data["classes"]
    body = struct.pack("<3i", len(trusts), len(series), len(classes))
    for t in trusts:
        body += TRUST.pack(t["name"].encode("latin-1"), t.get("deleted", 0), protected(t["cik"], key),
                           protected(t["ccc"], key))
    for s in series:
        fields = (s["trust"].encode("latin-1"), s.get("deleted", 0), s["name"].encode("latin-1"),
                  s["id"].encode("latin-1"), s["fye"].encode("latin-1"))
        if fmt >= 7:
            sros = (s.get("sros", []) + [-1] * 13)[:13]
            body += SERIES.pack(*fields, *sros)
        else:
            body += OLD_SERIES.pack(*fields)
    for c in classes:
        body += CLASS.pack(c["series"].encode("latin-1"), c.get("deleted", 0), c.get("selected", 0),
                           c["name"].encode("latin-1"), c["id"].encode("latin-1"), c["ticker"].encode("latin-1"))
    with open(out, "wb") as f:
        f.write(body)


def read(fmt, path, key):
    with open(path, "rb") as f:
        data = f.read()
    counts = struct.unpack_from("<3i", data, 0)
    at = 12
    out = {"trusts": [], "series": [], "classes": []}
    for _ in range(counts[0]):
        name, deleted, cik, ccc = TRUST.unpack_from(data, at)
        at += TRUST.size
        out["trusts"].append({"name": text(name), "deleted": deleted, "cik": unprotected(cik, key),
                              "ccc": unprotected(ccc, key)})
    layout = SERIES if fmt >= 7 else OLD_SERIES
    for _ in range(counts[1]):
        fields = layout.unpack_from(data, at)
        at += layout.size
        sros = list(fields[5:]) if fmt >= 7 else []
        if -1 in sros:
            sros = sros[:sros.index(-1)]
        out["series"].append({"trust": text(fields[0]), "deleted": fields[1], "name": text(fields[2]),
                              "id": text(fields[3]), "fye": text(fields[4]), "sros": sros})
    for _ in range(counts[2]):
        series_id, deleted, selected, name, class_id, ticker = CLASS.unpack_from(data, at)
        at += CLASS.size
        out["classes"].append({"series": text(series_id), "deleted": deleted, "selected": selected,
                               "name": text(name), "id": text(class_id), "ticker": text(ticker)})
    out["size"] = len(data)
    print(json.dumps(out, sort_keys=True))


if __name__ == "__main__":
    command, fmt, path, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], bytes.fromhex(sys.argv[4])
    if command == "write":
        with open(sys.argv[5]) as f:
            write(fmt, path, key, json.load(f))
    else:
        read(fmt, path, key)
