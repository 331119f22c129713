# Writes the rows that sort.cx and sort.lua both read: 100,000 lines of a
# word with a number, a number and a random eight-letter word, as CSV.
# Usage: python3 sort_rows.py FILE
import random
import sys

random.seed(2026)
with open(sys.argv[1], "w", newline="") as out:
    for _ in range(100000):
        word = "".join(chr(97 + random.randint(0, 25)) for _ in range(8))
        out.write("item%d,%d,%s\r\n" % (random.randint(0, 999999), random.randint(0, 999999), word))
