#!/usr/bin/env python3
"""Checks the Inline XBRL transformation rules against Python references.

Every formatted fact of a real filing (the Clorox 2022 10-K) goes through
the rules: numbers against Decimal, durations parsed by isodate and
compared part by part, number words against num2words' spelling, the fixed
formats against their values. Then number words 0 to 1,000,000 written by
num2words go through numwordsen, and dates written by datetime in every
form of the date rules come back as the same dates.

Usage: xbrl_transform_check.py DRIVER PATTERN_FOLDER FILING
Exit 0 when all agree, 1 on a difference or a missing filing, 77 when a
module is missing (or iso-codes, after the other checks have run).
"""
import datetime
import decimal
import random
import subprocess
import sys

try:
    import isodate
    from lxml import etree
    from num2words import num2words
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

# The checks left out because a peer is missing: the run then ends skipped.
SKIPPED = []

IX = "{http://www.xbrl.org/2013/inlineXBRL}"


def escaped(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t").replace("\r", "\\r")


def run(driver, folder, rows):
    feed = "".join(f"{code}\t{escaped(text)}\n" for code, text in rows)
    out = subprocess.run([driver, folder], input=feed.encode(), capture_output=True, check=True).stdout
    answers = []
    for line in out.decode("utf-8", "replace").split("\n")[: len(rows)]:
        code, _, result = line.partition("\t")
        answers.append((int(code, 16), result))
    return answers


def inner_html(element):
    text = element.text or ""
    for child in element:
        text += etree.tostring(child, encoding="unicode", with_tail=True)
    return text


def words_to_number():
    """The spelling of 0 to 1000 by num2words, to read a filing's words."""
    table = {num2words(n): n for n in range(1001)}
    table.update({"no": 0, "none": 0})
    return table


def expected_duration(text, unit):
    value = decimal.Decimal(text.strip().replace("\u00a0", ""))
    parts = {}
    whole = int(value)
    fraction = value - whole
    if unit == "duryear":
        months = fraction * 12
        parts = {"years": whole, "months": int(months), "days": int((months - int(months)) * decimal.Decimal("30.4375"))}
    elif unit == "durmonth":
        parts = {"months": whole, "days": int(fraction * decimal.Decimal("30.4375"))}
    return parts


def duration_parts(text):
    d = isodate.parse_duration(text)
    if isinstance(d, isodate.Duration):
        return {"years": int(d.years), "months": int(d.months), "days": d.tdelta.days}
    return {"years": 0, "months": 0, "days": d.days}


def check_filing(driver, folder, filing, problems):
    doc = etree.parse(filing)
    facts = [(el.get("format"), inner_html(el), "".join(el.itertext()))
             for el in doc.iter(IX + "nonFraction", IX + "nonNumeric") if el.get("format")]
    answers = run(driver, folder, [(f, html) for f, html, _ in facts])
    words = words_to_number()
    counts = {}
    for (form, _, text), (answer, result) in zip(facts, answers):
        counts[form] = counts.get(form, 0) + 1
        plain = " ".join(text.split())
        if answer != 0:
            problems.append(f"{form} {text!r}: answer {answer:08X}")
            continue
        if form == "ixt:num-dot-decimal":
            want = format(decimal.Decimal(plain.replace(",", "")).normalize(), "f")
        elif form == "ixt:fixed-zero":
            want = "0"
        elif form in ("ixt-sec:duryear", "ixt-sec:durmonth"):
            want = expected_duration(plain, form.split(":")[1])
            got = {k: v for k, v in duration_parts(result).items() if k in want}
            if got != want:
                problems.append(f"{form} {text!r}: {result} is {got}, not {want}")
            continue
        elif form == "ixt-sec:numwordsen":
            want = str(words[plain.lower()])
        elif form == "ixt-sec:durwordsen":
            number, unit = plain.lower().split()
            want_parts = {unit.rstrip("s") + "s": words[number]}
            got = duration_parts(result)
            if any(got.get(k, 0) != v for k, v in want_parts.items()):
                problems.append(f"{form} {text!r}: {result}")
            continue
        else:
            problems.append(f"{form}: no reference")
            continue
        if result != want:
            problems.append(f"{form} {text!r}: {result!r}, not {want!r}")
    return counts


def check_number_words(driver, folder, problems):
    numbers = list(range(0, 1001)) + random.Random(7).sample(range(1001, 1000001), 4000) + [1000000]
    rows = []
    for n in numbers:
        rows.append(("ixt-sec:numwordsen", num2words(n)))
        rows.append(("ixt-sec:numwordsen", num2words(n).title()))
    for i, ((_, words), (answer, result)) in enumerate(zip(rows, run(driver, folder, rows))):
        n = numbers[i // 2]
        if answer != 0 or result != str(n):
            problems.append(f"numwordsen {words!r}: {answer:08X} {result!r}, not {n}")
    return len(rows)


def check_dates(driver, folder, problems):
    rng = random.Random(11)
    start = datetime.date(1950, 1, 1)
    rows, wanted = [], []
    for _ in range(3000):
        d = start + datetime.timedelta(days=rng.randrange(0, 365 * 99))
        forms = [
            ("ixt:date-day-month-year", d.strftime("%d/%m/%Y"), d.isoformat()),
            ("ixt:date-month-day-year", d.strftime("%m-%d-%Y"), d.isoformat()),
            ("ixt:date-year-month-day", d.strftime("%Y-%m-%d"), d.isoformat()),
            ("ixt:date-day-monthname-year-en", d.strftime("%d %B %Y"), d.isoformat()),
            # A two-digit year 00 stays the year 0, which the rule refuses.
            ("ixt:date-day-monthname-year-en", d.strftime("%d %b %y"), d.isoformat() if d.year != 2000 else None),
            ("ixt:date-monthname-day-year-en", d.strftime("%B %d, %Y"), d.isoformat()),
            ("ixt:date-monthname-day-en", d.strftime("%B %d"), d.strftime("--%m-%d")),
            ("ixt:date-month-day", d.strftime("%m/%d"), d.strftime("--%m-%d")),
            ("ixt:date-month-year", d.strftime("%m/%Y"), d.strftime("%Y-%m")),
            ("ixt:date-monthname-year-en", d.strftime("%B %Y"), d.strftime("%Y-%m")),
        ]
        for form, text, want in forms:
            if want is None:
                continue
            rows.append((form, text))
            wanted.append(want)
    for (form, text), want, (answer, result) in zip(rows, wanted, run(driver, folder, rows)):
        if answer != 0 or result != want:
            problems.append(f"{form} {text!r}: {answer:08X} {result!r}, not {want!r}")
    return len(rows)


def propose(driver, folder, rows):
    feed = "".join(f"?{kind}\t{option}\t{escaped(text)}\n" for kind, option, text in rows)
    out = subprocess.run([driver, folder], input=feed.encode(), capture_output=True, check=True).stdout
    return [tuple(int(x, 16) for x in line.split("\t")) for line in out.decode().split("\n")[: len(rows)]]


def check_proposals(driver, folder, problems):
    """The long patterns of the proposals against their sources."""
    import json
    rows, wanted = [], []
    try:
        countries = json.load(open("/usr/share/iso-codes/json/iso_3166-1.json", encoding="utf-8"))["3166-1"]
        subdivisions = json.load(open("/usr/share/iso-codes/json/iso_3166-2.json", encoding="utf-8"))["3166-2"]
    except OSError:
        SKIPPED.append("the country and state proposals: iso-codes is missing")
        countries, subdivisions = [], []
    for c in countries:
        for text in (c["name"], c["name"].replace(" ", "\u00a0", 1)):
            rows.append((22, 0, text))
            wanted.append(0x380000A8)
    for s in subdivisions:
        if s["code"][:3] in ("US-", "CA-"):
            rows.append((21, 0, s["name"]))
            wanted.append(0x380000A7)
    for n in list(range(0, 1001)) + random.Random(5).sample(range(1001, 1000001), 2000):
        rows.append((9, 1, num2words(n)))
        wanted.append(0x380000A2)
    for text in ("three years", "2 years, 6 months and 10 days", "no months", "one hundred and twenty days"):
        rows.append((19, 0, text))
        wanted.append(0x380000A1)
    for text in ("The New York Stock Exchange", "NASDAQ Global Select Market", "Cboe BZX Exchange, Inc.",
                 "NYSE\u00a0Arca"):
        rows.append((20, 0, text))
        wanted.append(0x380000A6)
    for text in ("Ontario, Canada", "Republic Of Korea", "Virgin Islands, U.S.", "Germany"):
        rows.append((23, 0, text))
        wanted.append(0x380000A9)
    for (kind, option, text), want, (answer, code) in zip(rows, wanted, propose(driver, folder, rows)):
        if answer != 0 or code != want:
            problems.append(f"kind {kind} {text!r}: {answer:08X} {code:08X}, not {want:08X}")
    return len(rows)


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    driver, folder, filing = argv[1:]
    try:
        open(filing, "rb").close()
    except OSError:
        print(f"no filing at {filing}")
        return 1
    problems = []
    counts = check_filing(driver, folder, filing, problems)
    words = check_number_words(driver, folder, problems)
    dates = check_dates(driver, folder, problems)
    proposals = check_proposals(driver, folder, problems)
    print("filing facts:", ", ".join(f"{k} {v}" for k, v in sorted(counts.items())))
    print(f"number words: {words}, dates: {dates}, proposals: {proposals}")
    for problem in problems[:40]:
        print(problem)
    print(f"{len(problems)} difference(s)")
    for skipped in SKIPPED:
        print(f"skipped: {skipped}")
    if problems:
        return 1
    return 77 if SKIPPED else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
