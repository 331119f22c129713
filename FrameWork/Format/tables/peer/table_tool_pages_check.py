#!/usr/bin/python3
"""Checks the table tool over the tables of a folder of HTML pages against html5lib.

The pages are Debian's PostgreSQL manual (postgresql-doc-15), XHTML written by
the DocBook stylesheets: navigation tables with spanned headings on every
page and the manual's own tables of values. For each page, as
table_tool_check.py does for one document: the table map's grid of every
table must be html5lib's row and column span expansion; Table Properties run
on every table without a change, and every spanned cell split inside its
text and merged again, must leave each table's cell texts (white space
removed) and spans as html5lib (python3-html5lib) reads them in the source;
and each result must still parse as XML with lxml (python3-lxml), as the
page does.

Every page runs (about 20 seconds on two cores); --step N takes an even
sample instead, every N-th page in name order. The peer takes the pages
in batches, one process a mode; the slowest batches are listed.
Usage: table_tool_pages_check.py path/to/table_tool_peer pages/ [--step N] [--jobs N] [--batch N]
(exit 77: a module or the folder missing)
"""
import argparse
import concurrent.futures
import functools
import glob
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from table_tool_check import etree, expand, read_grid, tables  # noqa: E402  (exits 77 without the modules)

MODES = ("properties", "split-merge")


def first_difference(a, b):
    for ra, rb in zip(a, b):
        if ra != rb:
            return "  source %s\n  result %s" % (ra, rb)
    return "  source %d rows, result %d rows" % (len(a), len(b))


def run_peer(peer, mode, pages, outputs):
    """The peer over the pages in one process; on a failure each page again
    alone, so that its messages are its own. Per page: the failure text or None."""
    args = [peer, mode]
    for page, output in zip(pages, outputs):
        args += [page, output]
    if subprocess.run(args, capture_output=True).returncode == 0:
        return [None] * len(pages)
    out = []
    for page, output in zip(pages, outputs):
        run = subprocess.run([peer, mode, page, output], capture_output=True, text=True, errors="replace")
        out.append(None if run.returncode == 0 else "%s: exit %d %s" % (mode, run.returncode, run.stderr.strip()))
    return out


def check_pages(peer, pages):
    """Per page: its table count and its failures (texts); and the seconds the pages took."""
    started = time.monotonic()
    wants, failures = [], [[] for _ in pages]
    for n, page in enumerate(pages):
        try:
            wants.append(tables(page))
            etree.parse(page, etree.XMLParser(huge_tree=True))
        except Exception as error:  # a page the readers refuse is not the tool's to check
            wants.append(None)
            failures[n].append("the source does not read: %s" % error)
    with tempfile.TemporaryDirectory() as work:
        grid_files = [os.path.join(work, "%d.grid.txt" % n) for n in range(len(pages))]
        for n, failed in enumerate(run_peer(peer, "grid", pages, grid_files)):
            want = wants[n]
            if failed or want is None:
                failures[n] += [failed] if failed else []
                continue
            grids = read_grid(grid_files[n])
            if len(grids) != len(want):
                failures[n].append("grid: %d tables mapped, html5lib reads %d" % (len(grids), len(want)))
            for t, (mapped, rows) in enumerate(zip(grids, want)):
                expected = [[(x, cs, min(rs, len(rows) - y)) for (x, cs, rs) in r] for y, r in enumerate(expand(rows))]
                if mapped != expected:
                    failures[n].append("grid of table %d differs:\n  map      %s\n  html5lib %s" %
                                       (t, mapped[:4], expected[:4]))
        for mode in MODES:
            results = [os.path.join(work, "%d.%s.htm" % (n, mode)) for n in range(len(pages))]
            for n, failed in enumerate(run_peer(peer, mode, pages, results)):
                want = wants[n]
                if failed:
                    failures[n].append(failed)
                if want is None or not os.path.exists(results[n]):
                    continue
                try:
                    etree.parse(results[n], etree.XMLParser(huge_tree=True))
                except etree.XMLSyntaxError as error:
                    failures[n].append("%s: the result does not parse: %s" % (mode, error))
                got = tables(results[n])
                if len(got) != len(want):
                    failures[n].append("%s: %d tables, the source has %d" % (mode, len(got), len(want)))
                for t, (a, b) in enumerate(zip(want, got)):
                    if a != b:
                        failures[n].append("%s: table %d differs\n%s" % (mode, t, first_difference(a, b)))
    counts = [len(w) if w is not None else 0 for w in wants]
    return counts, failures, time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("peer")
    parser.add_argument("pages")
    parser.add_argument("--step", type=int, default=1, help="a sample: every STEP-th page")
    parser.add_argument("--jobs", type=int, default=2, help="batches checked at once")
    parser.add_argument("--batch", type=int, default=12, help="pages a peer process takes (1: each page timed alone)")
    args = parser.parse_args()
    pages = sorted(glob.glob(os.path.join(args.pages, "*.html")))
    if not pages:
        print("no pages in %s (postgresql-doc-15 is not installed)" % args.pages)
        return 77
    chosen = pages[::max(1, args.step)]
    started = time.monotonic()
    # Batches of a few pages: each mode runs once a batch.
    size = max(1, args.batch)
    batches = [chosen[i:i + size] for i in range(0, len(chosen), size)]
    table_count, failed_pages, times = 0, 0, []
    with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        # Processes, since html5lib's reading is most of the time; the
        # results come back in page order.
        for batch, (counts, failures, seconds) in zip(batches, pool.map(functools.partial(check_pages, args.peer),
                                                                         batches)):
            table_count += sum(counts)
            times.append((seconds, os.path.basename(batch[0]) + ("..%s" % os.path.basename(batch[-1]) if batch[1:] else "")))
            for page, texts in zip(batch, failures):
                if texts:
                    failed_pages += 1
                    for text in texts[:5]:
                        print("%s: %s" % (os.path.basename(page), text))
    elapsed = time.monotonic() - started
    times.sort(reverse=True)
    print("slowest batches of %d pages: %s" % (size, ", ".join("%s %.2fs" % (name, s) for s, name in times[:3])))
    print("%d of %d pages, %d tables, %d pages failed, %.1fs" %
          (len(chosen), len(pages), table_count, failed_pages, elapsed))
    return 1 if failed_pages else 0


if __name__ == "__main__":
    sys.exit(main())
