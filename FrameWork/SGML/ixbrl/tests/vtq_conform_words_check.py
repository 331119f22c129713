#!/usr/bin/env python3
"""Durations and number words conformed to their data types agree with
Python's readings: a duration text ("18 months", "two years", "1 week")
conformed to xbrli:durationItemType gives an ISO duration that
python3-isodate reads as the same length, and an amount written in words by
python3-num2words conformed to xbrli:monetaryItemType gives its number."""
import datetime
import random
import subprocess
import sys

try:
    import isodate
    from num2words import num2words
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

UNITS = {"year": lambda n: isodate.Duration(years=n), "month": lambda n: isodate.Duration(months=n),
         "week": lambda n: datetime.timedelta(weeks=n), "day": lambda n: datetime.timedelta(days=n)}


def duration_case(rng):
    n = rng.randint(1, 99)
    unit = rng.choice(sorted(UNITS))
    word = unit if n == 1 else unit + "s"
    if rng.random() < 0.3:
        word = word.capitalize()
    amount = num2words(n) if rng.random() < 0.4 else str(n)
    return f"{amount} {word}", UNITS[unit](n)


def main():
    driver = sys.argv[1]
    rng = random.Random(20220630)
    durations = [duration_case(rng) for _ in range(2000)]
    numbers = [rng.choice([rng.randint(0, 100), rng.randint(0, 999999)]) for _ in range(2000)]
    lines = "".join(f"xbrli:durationItemType\t0\t{text}\n" for text, _ in durations)
    lines += "".join(f"xbrli:monetaryItemType\t0\t{num2words(n)}\n" for n in numbers)
    out = subprocess.run([driver], input=lines, capture_output=True, text=True, check=True).stdout.splitlines()
    assert len(out) == len(durations) + len(numbers), len(out)
    failures = []
    for (text, expected), line in zip(durations, out):
        answer, value = line.split("\t")[:2]
        try:
            ok = answer == "1" and isodate.parse_duration(value) == expected
        except isodate.ISO8601Error:
            ok = False
        if not ok:
            failures.append(f"duration {text!r}: {line!r}, expected {isodate.duration_isoformat(expected)}")
    for n, line in zip(numbers, out[len(durations):]):
        answer, value = line.split("\t")[:2]
        if answer != "1" or value != str(n):
            failures.append(f"words {num2words(n)!r}: {line!r}, expected {n}")
    for line in failures[:20]:
        print(line)
    print(f"{len(durations)} durations and {len(numbers)} number words, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
