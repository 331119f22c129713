#!/usr/bin/env python3
"""Writes the JSON benchmark document: about 50 MB of records with strings,
escapes, integers, doubles, booleans, nulls and nested lists, the same every
run. Usage: make_json_sample.py FILE"""
import random
import sys

words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel"]
rnd = random.Random(42)
parts, size, row = ["[\n"], 2, 0
while size < 50 << 20:
    a = rnd.choice(words)
    n = rnd.randrange(100000)
    rec = ('%s{"id": %d, "name": "%s %s", "note": "line\\none \\"quoted\\" caf\\u00e9", '
           '"price": %d.%02d, "active": %s, "parent": null, "tags": ["%s", %d, -%d]}') % (
        ",\n" if row else "", row, a, words[n % 8], n, n % 100, "true" if n % 2 else "false", a, n, n % 7)
    parts.append(rec)
    size += len(rec)
    row += 1
parts.append("\n]\n")
with open(sys.argv[1], "w", encoding="utf-8") as f:
    f.write("".join(parts))
