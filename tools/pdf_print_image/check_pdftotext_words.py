#!/usr/bin/env python3
"""PDF to print image against pdftotext -layout on texlive's LaTeX manuals.

Every manual is converted by the print-image command (UTF-16) and by
pdftotext -layout; both are cut into pages at their form feeds. All pages
must be reported (the same page count). On single-column pages (those where
pdftotext's lines hold no inner gap of four blanks) each line's words,
compared as the multiset of lines of words, must match pdftotext's for at
least the share given below; the figures of every manual are printed.
What differs is mostly layout pdftotext reads otherwise: a blank after a
footnote mark or before the punctuation after a raised or lowered letter
(LaTeX 2ε , example4 ,) where the page shows none, the lowered E of the TeX
logos as a line of its own, columns and margin notes written one after the
other, and italic words before a mathematical bracket, whose italic
correction lies at the word-space threshold.

Usage: check_pdftotext_words.py [--report FILE] PEER [MANUAL...]; exit 77
when pdftotext or the manuals are missing. With --report, every line of
pdftotext's that no line of ours matches is written to FILE with its manual,
page and the line of ours on that page that shares most of its words.
"""
import collections
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unicodedata

MANUALS = "/usr/share/doc/texlive-doc/latex/base"
# Share of pdftotext's lines on single-column pages whose words a print
# image has on one line.
REQUIRED_SHARE = 0.98


def words_of_line(line):
    text = unicodedata.normalize("NFKC", line)
    # Dashes and quotes the ANSI code page has and pdftotext writes alike.
    return tuple(text.split())


def pages_of(text):
    return text.split("\f")


def single_column(lines):
    body = [l.strip() for l in lines if l.strip()]
    if not body:
        return False
    wide = sum(1 for l in body if "    " in l)
    return wide * 10 < len(body)


def closest_line(words, lines):
    """The line of `lines` (tuples of words) sharing most words with `words`."""
    best, best_score = (), 0
    wanted = collections.Counter(words)
    for line in lines:
        score = sum((wanted & collections.Counter(line)).values())
        if score > best_score:
            best, best_score = line, score
    return best


def report_page(report, manual, page, want, have, our_lines):
    missing = want - have
    for words, count in sorted(missing.items()):
        report.write("%s p%d x%d\n  pdftotext: %s\n  ours:      %s\n" %
                     (manual, page, count, " ".join(words), " ".join(closest_line(words, our_lines))))


def main():
    args = sys.argv[1:]
    report = None
    if len(args) >= 2 and args[0] == "--report":
        report = open(args[1], "w", encoding="utf-8")
        args = args[2:]
    if not args:
        print(__doc__)
        return 2
    peer = args[0]
    if shutil.which("pdftotext") is None:
        print("pdftotext (poppler-utils) is missing")
        return 77
    manuals = args[1:] or sorted(glob.glob(os.path.join(MANUALS, "*.pdf")))
    if not manuals:
        print("no texlive manuals in", MANUALS)
        return 77
    failures = 0
    total_lines = total_matched = 0
    with tempfile.TemporaryDirectory() as work:
        for manual in manuals:
            ours_file = os.path.join(work, "ours.txt")
            theirs_file = os.path.join(work, "theirs.txt")
            run = subprocess.run([peer, "pdf", manual, ours_file, "unicode"], capture_output=True)
            if run.returncode != 0:
                print("FAIL", os.path.basename(manual), "conversion failed:", run.stderr.decode(errors="replace"))
                failures += 1
                continue
            subprocess.run(["pdftotext", "-layout", manual, theirs_file], check=True, capture_output=True)
            ours = pages_of(open(ours_file, "rb").read().decode("utf-16-le", errors="replace").replace("\r\n", "\n"))
            theirs = pages_of(open(theirs_file, encoding="utf-8", errors="replace").read())
            # Both end with a form feed: the part after the last is empty.
            if ours and not ours[-1].strip():
                ours.pop()
            if theirs and not theirs[-1].strip():
                theirs.pop()
            if len(ours) != len(theirs):
                print("FAIL", os.path.basename(manual), "pages:", len(ours), "vs", len(theirs))
                failures += 1
                continue
            lines = matched = 0
            for number, (our_page, their_page) in enumerate(zip(ours, theirs), 1):
                their_lines = their_page.split("\n")
                if not single_column(their_lines):
                    continue
                want = collections.Counter(w for w in (words_of_line(l) for l in their_lines) if w)
                our_lines = [w for w in (words_of_line(l) for l in our_page.split("\n")) if w]
                have = collections.Counter(our_lines)
                if report:
                    report_page(report, os.path.basename(manual), number, want, have, our_lines)
                lines += sum(want.values())
                matched += sum((want & have).values())
            total_lines += lines
            total_matched += matched
            share = matched / lines if lines else 1.0
            print("%-24s pages %3d  lines %5d  matched %5d  %.1f%%" %
                  (os.path.basename(manual), len(theirs), lines, matched, 100 * share))
    share = total_matched / total_lines if total_lines else 1.0
    print("all manuals: %d of %d lines (%.1f%%) on single-column pages" % (total_matched, total_lines, 100 * share))
    if share < REQUIRED_SHARE:
        print("FAIL: below %.0f%%" % (100 * REQUIRED_SHARE))
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
