#!/usr/bin/env python3
"""Checks the outline and the link pass against peers.

Over the Clorox 10-K filing and the HTML manuals of python3.11-doc,
postgresql-doc-15 and git-doc:
  - headings: the outline's H1 to H6 items are counted against lxml's
    (printed for information: the outline keeps only blocks with words);
  - dates: every month-day-year or month-year the outline joins reads as
    the same date in python3-dateutil.
Over generated pages:
  - every href of a table of contents reaches a bookmark of its page;
  - the index order equals a key written from the rules: titles without
    regard to case, "|" before every other character, a title before the
    longer ones it begins.

Usage: tools/html_outline_peer_check.py PATH/TO/html_outline_peer [--limit N]
Exit code 0 when all agree, 1 on a difference, 77 when a module is missing.
"""
import glob
import json
import os
import random
import re
import subprocess
import sys
import tempfile

try:
    import lxml.html
    from dateutil import parser as dates
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

# The outside documents kept in the tree (tests/data/README.md).
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
FILING = os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm")
MANUALS = [
    "/usr/share/doc/python3.11-doc/html",
    "/usr/share/doc/postgresql-doc-15/html",
    "/usr/share/doc/git-doc",
]
MONTHS = {m: i + 1 for i, m in enumerate(
    ["january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
     "november", "december"])}


def pages(limit):
    files = [FILING]
    for folder in MANUALS:
        found = sorted(glob.glob(os.path.join(folder, "**", "*.html"), recursive=True))
        files += found[:limit] if limit else found
    return files


def number_of(word):
    """A number word's value as the outline reads it: the digits among its
    first 17 characters."""
    digits = re.sub(r"\D", "", word[:17])
    return int(digits) if digits else None


def check_dates(record):
    problems = []
    for text in record["dates"]:
        words = text.split()
        name = words[0].lower().rstrip(".,")
        month = next((n for m, n in MONTHS.items() if m == name or (len(name) >= 3 and m.startswith(name))), None)
        numbers = [number_of(w) for w in words[1:]]
        if month is None or not numbers or None in numbers:
            problems.append(f"joined date {text!r} is no month and number")
            continue
        year = numbers[-1]
        day = numbers[0] if len(numbers) == 2 else None
        clean = f"{words[0].rstrip('.,')} {day} {year}" if day is not None else f"{words[0].rstrip('.,')} {year}"
        try:
            read = dates.parse(clean, default=dates.parse("2000-01-01"))
        except (ValueError, OverflowError):
            problems.append(f"dateutil cannot read {clean!r} (from {text!r})")
            continue
        if read.month != month or read.year != year or (day is not None and read.day != day):
            problems.append(f"{text!r} reads as {read.date()} in dateutil")
    return problems


def headings_of(path):
    with open(path, "rb") as handle:
        tree = lxml.html.fromstring(handle.read())
    return sum(1 for e in tree.iter("h1", "h2", "h3", "h4", "h5", "h6") if e.text_content().strip())


def generated_sections(seed):
    rng = random.Random(seed)
    parts = ["<html><head><title>Generated</title></head><body>"]
    for i in range(40):
        depth = rng.randint(1, 4)
        number = ".".join(str(rng.randint(1, 9)) for _ in range(depth))
        name = rng.choice(["tc_a", f"tc_{depth}_a", f"tc_{i:04d}_a", f"tc_0{depth}_{i:04d}_a"])
        parts.append(f"<h{depth}><a name=\"{name}\"></a>{number} Section {i}</h{depth}><p>Text {i}.</p>")
    parts.append("</body></html>")
    return "".join(parts)


def index_key(title):
    """Case folded, "|" first, a prefix before its longer titles."""
    return [(0, "") if c == "|" else (1, c) for c in title.lower()]


def generated_index(seed):
    rng = random.Random(seed)
    stems = ["Tax", "tax", "Taxes", "Income", "income tax", "Zebra", "A", "a"]
    titles = []
    for _ in range(60):
        title = rng.choice(stems)
        for _ in range(rng.randint(0, 2)):
            title += rng.choice(["|", ", ", " ", "|Federal", ", state", "|State|City"])
        titles.append(title)
    anchors = "".join(f"<p><a name=\"ix_a\" title=\"{t}\">entry</a></p>" for t in titles)
    return f"<html><body>{anchors}</body></html>", titles


def run(peer, *arguments):
    done = subprocess.run([peer, *arguments], capture_output=True, timeout=600)
    return [json.loads(line) for line in done.stdout.decode("latin-1").splitlines() if line.strip()]


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    peer = sys.argv[1]
    limit = int(sys.argv[sys.argv.index("--limit") + 1]) if "--limit" in sys.argv else 0
    if not os.path.isfile(FILING):
        print(f"the filing {FILING} is missing")
        return 1
    failures = 0
    files = pages(limit)
    ours_headings = theirs_headings = date_count = 0
    for start in range(0, len(files), 50):
        chunk = files[start:start + 50]
        for record in run(peer, "outline", *chunk):
            ours_headings += len(record["headings"])
            date_count += len(record["dates"])
            for problem in check_dates(record):
                failures += 1
                print(f"{record['file']}: {problem}")
        theirs_headings += sum(headings_of(f) for f in chunk)
    print(f"{len(files)} pages: {ours_headings} headings in the outline, {theirs_headings} in lxml; "
          f"{date_count} joined dates")

    with tempfile.TemporaryDirectory() as folder:
        for seed in range(20):
            page = os.path.join(folder, f"sections{seed}.html")
            with open(page, "w") as handle:
                handle.write(generated_sections(seed))
            record = run(peer, "toc", page)[0]
            names = set(re.findall(r'name="([^"]+)"', record["page"], re.I))
            hrefs = re.findall(r'href="[^"#]*#([^"]+)"', record["toc"], re.I)
            if len(hrefs) != 40:
                failures += 1
                print(f"seed {seed}: {len(hrefs)} table-of-contents entries for 40 sections")
            for href in hrefs:
                if href not in names:
                    failures += 1
                    print(f"seed {seed}: {href} reaches no bookmark")
        for seed in range(20):
            page = os.path.join(folder, f"index{seed}.html")
            text, titles = generated_index(seed)
            with open(page, "w") as handle:
                handle.write(text)
            ours = run(peer, "index", page)[0]["titles"]
            expected = sorted(titles, key=index_key)
            if [index_key(t) for t in ours] != [index_key(t) for t in expected]:
                failures += 1
                print(f"seed {seed}: index order {ours[:6]}..., expected {expected[:6]}...")
    print(f"{failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
