#!/usr/bin/env python3
"""Scaled, negative and percent amounts conformed to a numeric type agree with
Python's Decimal: the value of the number as written, times ten to the scale
(the scale capped at 20 either way), divided by 100 for a percent, negative
for parentheses or a leading minus."""
import random
import subprocess
import sys
from decimal import Decimal, getcontext

getcontext().prec = 80


def grouped(digits):
    head = len(digits) % 3 or 3
    parts = [digits[:head]] + [digits[i:i + 3] for i in range(head, len(digits), 3)]
    return ",".join(parts)


def case(rng):
    whole = str(rng.randint(0, 10 ** rng.randint(1, 12)))
    fraction = "".join(rng.choice("0123456789") for _ in range(rng.randint(0, 4)))
    number = whole + ("." + fraction if fraction else "")
    written = grouped(whole) + ("." + fraction if fraction else "") if rng.random() < 0.6 else number
    negative = rng.random() < 0.3
    percent = rng.random() < 0.2
    currency = rng.random() < 0.3
    text = ("$" if currency else "") + written
    if percent:
        text += "%"
    if negative:
        text = "(" + text + ")" if rng.random() < 0.5 else "-" + text
    scale = rng.choice([0, 0, rng.randint(-25, 25)])
    capped = max(-20, min(20, scale))
    expected = Decimal(number) * (Decimal(10) ** capped)
    if percent:
        expected = expected / Decimal(100)
    if negative:
        expected = -expected
    return text, scale, expected


def main():
    driver = sys.argv[1]
    rng = random.Random(20221231)
    cases = [case(rng) for _ in range(3000)]
    lines = "".join(f"xbrli:monetaryItemType\t{scale}\t{text}\n" for text, scale, _ in cases)
    out = subprocess.run([driver], input=lines, capture_output=True, text=True, check=True).stdout.splitlines()
    assert len(out) == len(cases), (len(out), len(cases))
    failures = []
    for (text, scale, expected), got in zip(cases, out):
        answer, value, fmt, nil, decimals = got.split("\t")
        ok = answer == "1" and fmt == "140" and nil == "0" and Decimal(value) == expected
        if ok and "%" in text:
            ok = decimals == "-2"
        if not ok:
            failures.append(f"{text!r} scale {scale}: got {got!r}, expected {expected}")
    for f in failures[:20]:
        print(f)
    print(f"{len(cases) - len(failures)} of {len(cases)} agree with Decimal")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
