#!/usr/bin/python3
"""The words of our HTML against pdftotext's, page by page.

Usage: compare_words.py PDF_TO_HTML FILE.pdf... [--minimum 0.98] [--median]
       [--qpdf-forms] [--jobs N] [--report FILE]

Each PDF is converted with our pdf_to_html; the HTML is split at its page
breaks, each page's text read with BeautifulSoup (html5lib, which also
checks that the whole file parses) and compared as a multiset of words with
pdftotext -layout's text of the same page: the share of pdftotext's words
that our page holds too. Every page is reported, with its paragraphs (P
elements) beside the text blocks pdftohtml -xml reports for it; pages that
pdftotext finds set in more than one column are reported as such and not
held to the minimum. With --qpdf-forms each file is also checked as qpdf
rewrites it (object streams off and made, streams uncompressed,
linearised). Exits 1 when a single-column page falls below the minimum (with
--median: when their median does), 77 without the peers.
"""
import collections
import itertools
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
    # Control characters cannot stand in HTML text: pdftotext writes the
    # codes of glyphs a font maps to them (a font table's first row), which
    # our pages leave out.
    text = re.sub(r"[\x00-\x08\x0b\x0e-\x1f\x7f]", "", text)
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


# Where pdftotext parts what the page shows as one word. It starts a new word
# where a piece leaves the baseline or changes its size, even with no gap
# before it: the raised A and lowered E of the TeX logos ("L AT E X" for
# LaTeX), the epsilon of "LaTeX 2e" before its full stop ("2ε ."), the angle
# brackets of TeX's meta variables ("{⟨pos1 ⟩}"), a subscript or
# superscript ("num 1", "x1 ,", "425 s" for 425 with a raised s). A reader
# sees these joined, and so does our text. Such a join of pdftotext's words
# counts only where our page holds the joined word, so that a space we lose
# elsewhere is still a word missing.
CLOSING = ".,;:)]}\u27e9\u2019"


def _parted(before, after):
    if not before or not after:
        return False
    if after[0] in CLOSING:
        return True
    if before[-1].isupper() and after[0].isupper() and min(len(before), len(after)) <= 2:
        return True
    # A mark of one or two letters or figures raised or lowered after a
    # word of the other kind.
    if len(after) <= 2 and after.isalnum() and before[-1].isalnum():
        return before[-1].isdigit() != after[0].isdigit()
    return False


def _logo_piece(word):
    return 0 < len(word) <= 2 and word[0].isupper() and word.isalpha()


def join_parted(peer, ours):
    """pdftotext's words with the parted ones joined where our page holds them whole."""
    held = collections.Counter(ours)
    peer = list(peer)
    joined, i = [], 0
    while i < len(peer):
        taken = 1
        # With -layout the raised A and lowered E of a logo go to the layout
        # lines above and below ("the L" / "AT X Project" / "E"): pieces of
        # one or two capitals among the next words complete a word that ends
        # in a capital, in any order.
        if peer[i] and peer[i][-1].isupper() and held[peer[i]] == 0:
            window = [j for j in range(i + 1, min(len(peer), i + 32)) if _logo_piece(peer[j])]
            found = None
            for n in (3, 2, 1):
                for chosen in itertools.permutations(window, n):
                    whole = peer[i] + "".join(peer[j] for j in chosen)
                    if held[whole] > 0:
                        found = whole, chosen
                        break
                if found:
                    break
            if found:
                whole, chosen = found
                joined.append(whole)
                held[whole] -= 1
                for j in chosen:
                    peer[j] = ""
                i += 1
                continue
        for n in (5, 4, 3, 2):
            pieces = peer[i:i + n]
            if len(pieces) < n or not all(_parted(a, b) for a, b in zip(pieces, pieces[1:])):
                continue
            whole = "".join(pieces)
            if held[whole] > 0:
                joined.append(whole)
                held[whole] -= 1
                taken = n
                break
        if taken == 1 and peer[i]:
            joined.append(peer[i])
        i += taken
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


def peer_blocks(pdf):
    # The text blocks pdftohtml -xml reports per page (none without it).
    if not shutil.which("pdftohtml"):
        return {}
    done = subprocess.run(["pdftohtml", "-xml", "-i", "-q", "-stdout", pdf], capture_output=True, timeout=600)
    counts, page = {}, 0
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        found = re.match(r'<page number="(\d+)"', line)
        if found:
            page = int(found.group(1))
            counts[page] = 0
        elif line.startswith("<text "):
            counts[page] = counts.get(page, 0) + 1
    return counts


def check_file(tool, pdf, label):
    """The report lines of one file and its single-column shares."""
    lines, single, below = [], [], 0
    work = tempfile.mkdtemp()
    try:
        html_name = os.path.join(work, "out.htm")
        done = subprocess.run([tool, pdf, html_name], capture_output=True, timeout=600)
        if done.returncode != 0:
            return [f"{label}: conversion failed {done.stderr[-200:]!r}"], [], 1
        html = open(html_name, encoding="utf-8", errors="replace").read()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    pages = re.split(r'<div style="break-before: page"></div>', html)
    peer_pages = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                                timeout=600).stdout.decode("utf-8", "replace").split("\f")
    blocks = peer_blocks(pdf)
    for n, page in enumerate(pages, 1):
        our_words = words(page_text(page), join_hyphens=True)
        ours = collections.Counter(our_words)
        peer_text = peer_pages[n - 1] if n - 1 < len(peer_pages) else ""
        peer = collections.Counter(join_parted(words(peer_text, join_hyphens=True), our_words))
        total = sum(peer.values())
        share = 1.0 if total == 0 else sum((ours & peer).values()) / total
        cols = columns(peer_text)
        if cols == 1:
            single.append(share)
        paragraphs = len(re.findall(r"<p[\s>]", page))
        lines.append((f"{label} page {n}: {share:.4f} of {total} words, paragraphs {paragraphs} "
                      f"(pdftohtml {blocks.get(n, '-')})"
                      f"{' (columns)' if cols > 1 else ''}", cols == 1, share))
    return lines, single, 0


def qpdf_forms(pdf, work):
    # qpdf's rewrites of a file: the same pages in other forms.
    forms = []
    for name, options in (("object streams off", ["--object-streams=disable"]),
                          ("object streams made", ["--object-streams=generate"]),
                          ("streams uncompressed", ["--stream-data=uncompress"]),
                          ("linearised", ["--linearize"])):
        out = os.path.join(work, f"{len(forms)}-{os.path.basename(pdf)}")
        if subprocess.run(["qpdf", *options, pdf, out], capture_output=True).returncode in (0, 3):
            forms.append((out, f"{os.path.basename(pdf)} ({name})"))
    return forms


def main():
    args = sys.argv[1:]
    minimum, report, median_only, forms, jobs = 0.98, None, False, False, 1
    if "--minimum" in args:
        i = args.index("--minimum")
        minimum = float(args[i + 1])
        del args[i:i + 2]
    if "--report" in args:
        i = args.index("--report")
        report = args[i + 1]
        del args[i:i + 2]
    if "--jobs" in args:
        i = args.index("--jobs")
        jobs = max(1, int(args[i + 1]))
        del args[i:i + 2]
    if "--median" in args:
        args.remove("--median")
        median_only = True
    if "--qpdf-forms" in args:
        args.remove("--qpdf-forms")
        forms = True
    if len(args) < 2 or not shutil.which("pdftotext") or (forms and not shutil.which("qpdf")):
        print("skipped: usage, pdftotext or qpdf missing")
        return 77
    try:
        from bs4 import BeautifulSoup  # noqa: F401
        import html5lib  # noqa: F401
    except ImportError:
        print("skipped: python3-bs4 or python3-html5lib missing")
        return 77
    tool, files = args[0], args[1:]
    out = open(report, "w") if report else sys.stdout
    work = tempfile.mkdtemp()
    try:
        checks = [(pdf, os.path.basename(pdf)) for pdf in files]
        if forms:
            for pdf in files:
                checks += qpdf_forms(pdf, work)
        from concurrent.futures import ThreadPoolExecutor
        with ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(lambda c: check_file(tool, *c), checks))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    failures, single, below = 0, [], 0
    for lines, shares, failed in results:
        failures += failed
        single += shares
        for line in lines:
            if isinstance(line, str):
                print(line, file=out)
                continue
            text, counted, share = line
            low = counted and share < minimum
            below += low
            print(text + ("  BELOW" if low else ""), file=out)
    if single:
        single.sort()
        median = single[len(single) // 2]
        print(f"single-column pages: {len(single)}, median {median:.4f}, "
              f"lowest {single[0]:.4f}, below {minimum}: {below}", file=out)
        if median_only:
            failures += median < minimum
        else:
            failures += below
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
