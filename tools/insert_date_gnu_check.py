#!/usr/bin/env python3
"""Checks the editing library's insert-date formats against GNU date: for a
few moments (midnight, noon hours, a leap day, single-digit days and hours)
each format the peer prints must equal `date -u -d @T +FORMAT` in the C
locale with the matching format, the letter case applied afterwards.

Initial capitals are the string library's: a letter is upper case at the
start or after a word space (BS, TAB, LF, FF, CR, blank) and lower case
elsewhere, so "14-Nov-23" becomes "14-nov-23"; then the first "Am" or "Pm"
is written "AM" or "PM".

Usage: insert_date_gnu_check.py PEER_EXECUTABLE
"""
import os
import subprocess
import sys

MOMENTS = [1700000000, 946684800, 1683277500, 1709251199, 4102444799, 1120000000, 1704110400]
LAYOUTS = {0: "%m/%d/%y", 1: "%m/%d/%Y", 2: "%d/%m/%y", 3: "%d/%m/%Y", 4: "%b/%d/%y", 5: "%b/%d/%Y",
           6: "%d/%b/%y", 7: "%d/%b/%Y", 8: "%Y/%m/%d", 10: "%B %-d, %Y", 11: "%A, %B %-d, %Y"}
SEPARATORS = {0: "/", 1: "-", 2: " ", 4: "."}
TIMES = {0: "%H:%M", 1: "%I:%M %p", 2: "%H:%M:%S", 3: "%I:%M:%S %p"}
WORD_SPACES = "\b\t\n\f\r "


def initial_caps(text):
    out = []
    for at, c in enumerate(text):
        after_space = at == 0 or text[at - 1] in WORD_SPACES
        out.append(c.upper() if after_space else c.lower())
    joined = "".join(out)
    found = [at for at in (joined.find("Am"), joined.find("Pm")) if at >= 0]
    if not found:
        return joined
    where = min(found)
    return joined[:where + 1] + "M" + joined[where + 2:]


def gnu_format(code):
    """The GNU format and the case (0 as is, 1 lower, 2 upper) of a code."""
    order = (code >> 24) & 0xF
    if order == 5:
        return "%Y-%m-%dT%H:%M:%S", 0
    date = LAYOUTS[code & 0xF].replace("/", SEPARATORS[(code >> 16) & 0xF])
    time = TIMES[(code >> 4) & 0xF]
    joined = {0: date, 1: time, 2: date + " " + time, 3: date + " at " + time, 4: time + " " + date}[order]
    return joined, (code >> 28) & 0x3


def main():
    peer = sys.argv[1]
    env = dict(os.environ, LC_ALL="C", TZ="UTC")
    failures = 0
    checked = 0
    for moment in MOMENTS:
        rows = subprocess.run([peer, str(moment)], check=True, capture_output=True, text=True).stdout.splitlines()
        if len(rows) < 49:
            print(f"{moment}: only {len(rows)} formats printed")
            return 1
        for row in rows:
            code_text, ours = row.split("\t", 1)
            code = int(code_text, 16)
            form, case = gnu_format(code)
            theirs = subprocess.run(["date", "-u", "-d", f"@{moment}", "+" + form], check=True, env=env,
                                    capture_output=True, text=True).stdout.rstrip("\n")
            theirs = {0: theirs, 1: theirs.lower(), 2: theirs.upper(), 3: initial_caps(theirs)}[case]
            checked += 1
            if ours != theirs:
                failures += 1
                print(f"{moment} {code_text}: ours {ours!r}, GNU date {theirs!r} ({form})")
    print(f"{checked} formats checked, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
