#!/usr/bin/python3
"""The words of our HTML against pdftotext's, page by page.

Usage: compare_words.py PDF_TO_HTML FILE.pdf... [--minimum 0.98] [--report FILE]

Each PDF is converted with our pdf_to_html; the HTML is split at its page
breaks, each page's text read with BeautifulSoup (html5lib, which also
checks that the whole file parses) and compared as a multiset of words with
pdftotext -layout's text of the same page: the share of pdftotext's words
that our page holds too. Every page is reported; pages that pdftotext finds
set in more than one column are reported as such and not held to the
minimum. Exits 1 when a single-column page falls below it, 77 without the
peers.
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata


def words(text, join_hyphens=False):
    # Ligatures and other compatibility forms count as their letters.
    text = unicodedata.normalize("NFKC", text.replace("\u00a0", " "))
    found = [w for w in re.split(r"\s+", text) if w]
    if not join_hyphens:
        return found
    # A word broken at a line end with a hyphen after a letter counts as one
    # word with its hyphen, as our paragraphs join it ("com-" and "mand" is
    # "com-mand", "Addison-" and "Wesley," is "Addison-Wesley,"); a run of
    # hyphens ("----") stays apart from what follows.
    joined = []
    for w in found:
        last = joined[-1] if joined else ""
        if len(last) > 1 and last.endswith("-") and last[-2].isalpha():
            joined[-1] = last + w
        else:
            joined.append(w)
    return joined


def columns(layout_text):
    # A page whose lines often hold a run of four or more spaces between
    # words is taken for a multi-column page.
    lines = [l for l in layout_text.splitlines() if l.strip()]
    if not lines:
        return 1
    wide = sum(1 for l in lines if re.search(r"\S {4,}\S", l.strip()))
    return 2 if wide > len(lines) / 3 else 1


# Elements that break the text as a browser shows it; inline ones (a font
# change inside a word) do not.
BREAKING = ("p", "div", "br", "td", "th", "tr", "table", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6",
            "img", "hr", "body", "title")


def page_text(page):
    from bs4 import BeautifulSoup

    tree = BeautifulSoup(page, "html5lib")
    for element in tree.find_all(BREAKING):
        element.insert_before(" ")
        element.append(" ") if element.name not in ("br", "img", "hr") else element.insert_after(" ")
    return tree.get_text()


def main():
    args = sys.argv[1:]
    minimum, report = 0.98, None
    if "--minimum" in args:
        i = args.index("--minimum")
        minimum = float(args[i + 1])
        del args[i:i + 2]
    if "--report" in args:
        i = args.index("--report")
        report = args[i + 1]
        del args[i:i + 2]
    if len(args) < 2 or not shutil.which("pdftotext"):
        print("skipped: usage or pdftotext missing")
        return 77
    try:
        from bs4 import BeautifulSoup
        import html5lib  # noqa: F401
    except ImportError:
        print("skipped: python3-bs4 or python3-html5lib missing")
        return 77
    tool, files = args[0], args[1:]
    out = open(report, "w") if report else sys.stdout
    failures, single = 0, []
    work = tempfile.mkdtemp()
    try:
        for pdf in files:
            html_name = os.path.join(work, "out.htm")
            done = subprocess.run([tool, pdf, html_name], capture_output=True, timeout=600)
            if done.returncode != 0:
                print(f"{pdf}: conversion failed {done.stderr[-200:]!r}", file=out)
                failures += 1
                continue
            html = open(html_name, encoding="utf-8", errors="replace").read()
            pages = re.split(r'<div style="break-before: page"></div>', html)
            for n, page in enumerate(pages, 1):
                ours = collections.Counter(words(page_text(page), join_hyphens=True))
                peer_text = subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), pdf, "-"],
                                           capture_output=True, timeout=120).stdout.decode("utf-8", "replace")
                peer = collections.Counter(words(peer_text, join_hyphens=True))
                total = sum(peer.values())
                share = 1.0 if total == 0 else sum((ours & peer).values()) / total
                cols = columns(peer_text)
                if cols == 1:
                    single.append(share)
                flag = "" if cols > 1 or share >= minimum else "  BELOW"
                print(f"{os.path.basename(pdf)} page {n}: {share:.4f} of {total} words"
                      f"{' (columns)' if cols > 1 else ''}{flag}", file=out)
                if cols == 1 and share < minimum:
                    failures += 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if single:
        single.sort()
        print(f"single-column pages: {len(single)}, median {single[len(single) // 2]:.4f}, "
              f"lowest {single[0]:.4f}, below {minimum}: {failures}", file=out)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
