#!/usr/bin/env python3
"""Checks the table map against peers over real pages.

For every table of the Clorox 10-K filing and of the HTML manuals of
python3.11-doc, postgresql-doc-15 and git-doc:
  - each cell's row, column, row span and column span equal the HTML table
    model over html5lib's tree (through bs4's html5lib builder);
  - each cell's text equals bs4's get_text, compared without white space
    and with characters outside ASCII left out (the map reads the page's
    bytes, the peer its decoded text);
  - the regenerated table maps to the same grid;
  - the page with every table written back in place gives xmllint --html no
    new errors.

Usage: tools/html_table_map_peer_check.py PATH/TO/html_table_map_peer [--limit N]
Exit code 0 when all agree, 1 on a difference, 77 when a module or the
pages are missing.
"""
import collections
import glob
import warnings
import html
import json
import multiprocessing
import os
import re
import subprocess
import sys
import tempfile

warnings.filterwarnings("ignore")

try:
    import bs4  # noqa: F401
    import html5lib  # noqa: F401
    from bs4 import BeautifulSoup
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

MAX_COLSPAN = 1000
MAX_ROWSPAN = 65534


def span(cell, name, limit):
    """A span attribute as the map reads it: a plain number, 1 when absent,
    unreadable or 0, at most the limit; None for a value HTML gives another
    meaning (a row span of 0 reaches the end of its row group)."""
    value = cell.get(name)
    if value is None:
        return 1
    value = value.strip()
    if not re.fullmatch(r"\d+", value):
        return 1
    number = int(value)
    if number == 0:
        return None if name == "rowspan" else 1
    return min(number, limit)


def own_rows(table):
    """The rows of a table (not of tables inside it), in tree order, each
    with the row group it belongs to."""
    rows = []
    for child in table.find_all(recursive=False):
        if child.name in ("thead", "tbody", "tfoot"):
            for tr in child.find_all("tr", recursive=False):
                rows.append((id(child), tr))
        elif child.name == "tr":
            rows.append((id(table), tr))
    return rows


def table_model(table):
    """The HTML table model: (row, column, row span, column span, cell) for
    each cell, cells growing down until the end of their row group."""
    out = []
    taken = {}
    group = None
    y = -1
    group_start = 0
    for row_group, tr in own_rows(table):
        y += 1
        if row_group != group:
            group = row_group
            group_start = y
        x = 0
        for cell in tr.find_all(["td", "th"], recursive=False):
            while (x, y) in taken and taken[(x, y)] >= group_start:
                x += 1
            columns = span(cell, "colspan", MAX_COLSPAN)
            rows = span(cell, "rowspan", MAX_ROWSPAN)
            down = rows if rows is not None else 1
            for dx in range(columns):
                for dy in range(min(down, 512)):
                    taken[(x + dx, y + dy)] = group_start
            out.append((y, x, rows, columns, cell))
            x += columns
    return out


def plain(text):
    text = html.unescape(text).replace("[image]", "")
    return "".join(c for c in text if c.isascii() and not c.isspace())


def check_file(arguments):
    peer, path = arguments
    problems = []
    counts = collections.Counter()
    try:
        mapped = subprocess.run([peer, "cells", path], capture_output=True, timeout=600)
    except subprocess.TimeoutExpired:
        return path, ["the map timed out"], counts
    records = [json.loads(line) for line in mapped.stdout.decode("latin-1").splitlines() if line.strip()]
    with open(path, "rb") as handle:
        soup = BeautifulSoup(handle.read(), "html5lib")
    tables = soup.find_all("table")
    if len(tables) != len(records):
        problems.append(f"{len(records)} tables mapped, html5lib has {len(tables)}")
        return path, problems, counts
    for record, table in zip(records, tables):
        counts["tables"] += 1
        if record.get("result") != 0:
            problems.append(f"table {record['table']}: map_table gave {record.get('result')}")
            continue
        if not record.get("regenerated_same"):
            problems.append(f"table {record['table']}: the regenerated table maps to another grid")
        model = table_model(table)
        ours = record["cells"]
        if len(model) != len(ours):
            problems.append(f"table {record['table']}: {len(ours)} cells mapped, the model has {len(model)}")
            continue
        for (y, x, rows, columns, cell), (my, mx, mrows, mcolumns, text) in zip(model, ours):
            counts["cells"] += 1
            if (y, x, columns) != (my, mx, mcolumns) or (rows is not None and rows != mrows):
                problems.append(f"table {record['table']}: cell at {(my, mx, mrows, mcolumns)}, "
                                f"the model has {(y, x, rows, columns)}")
                break
            if plain(text) != plain(cell.get_text()):
                problems.append(f"table {record['table']} cell {(y, x)}: text {plain(text)[:60]!r}, "
                                f"bs4 {plain(cell.get_text())[:60]!r}")
                break
    return path, problems, counts


def xmllint_errors(path):
    run = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True)
    messages = collections.Counter()
    for line in run.stderr.decode("latin-1").splitlines():
        if "error" in line:
            messages[re.sub(r"^[^:]*:\d+:\s*", "", line)] += 1
    return messages


def check_writeback(arguments):
    peer, path = arguments
    written = subprocess.run([peer, "writeback", path], capture_output=True, timeout=600)
    # Every table is written back, also on a page of one line longer than a
    # line of the document model holds (the line goes on in its next piece).
    if written.returncode != 0:
        return path, [f"writeback gave {written.returncode}: {written.stderr.decode('latin-1')[:200]}"]
    with tempfile.NamedTemporaryFile(suffix=".html", delete=False) as out:
        out.write(written.stdout)
        name = out.name
    try:
        before, after = xmllint_errors(path), xmllint_errors(name)
    finally:
        os.unlink(name)
    new = after - before
    return path, [f"new xmllint error: {message}" for message in list(new)[:3]]


def pages(limit):
    files = [FILING]
    for folder in MANUALS:
        found = sorted(glob.glob(os.path.join(folder, "**", "*.html"), recursive=True))
        with_tables = []
        for name in found:
            with open(name, "rb") as handle:
                if b"<table" in handle.read().lower():
                    with_tables.append(name)
        files += with_tables[:limit] if limit else with_tables
    return files


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    peer = sys.argv[1]
    limit = int(sys.argv[sys.argv.index("--limit") + 1]) if "--limit" in sys.argv else 0
    if not os.path.isfile(FILING):
        print(f"the filing {FILING} is missing")
        return 1
    files = pages(limit)
    failures = 0
    totals = collections.Counter()
    with multiprocessing.Pool(4) as workers:
        for path, problems, counts in workers.imap_unordered(check_file, [(peer, f) for f in files]):
            totals.update(counts)
            for problem in problems:
                failures += 1
                print(f"{path}: {problem}")
        for path, problems in workers.imap_unordered(check_writeback, [(peer, f) for f in files]):
            for problem in problems:
                failures += 1
                print(f"{path}: {problem}")
    print(f"{len(files)} pages, {totals['tables']} tables, {totals['cells']} cells, {failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
