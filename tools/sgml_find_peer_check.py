#!/usr/bin/env python3
"""Peer check of the markup-aware find over Debian's HTML manuals and the Clorox filing.

Each page of an evenly spread sample of python3.11-doc, postgresql-doc-15 and
git-doc, and the filing, is read by lxml into the text a reader sees, written
with the find's own pseudo codes: 17 where a block begins (ADDRESS,
BLOCKQUOTE, CAPTION, CENTER, DD, DIV, DT, H1-H6, LI, P, PRE), 19 where a cell
begins (TD, TH), 18 for BR; inline elements are transparent; a run of white
space is one space, dropped after any other tag and after an inline tag that
follows a space; the head, comments, scripts and style sheets are not text.
Words and two-word phrases of each page are then counted there with
re.finditer (ASCII letters folded, as the find folds them without "Match
Case") and by sgml_find_peer (the find loop from the start, never wrapping);
the counts must be equal.
Usage: sgml_find_peer_check.py path/to/sgml_find_peer [pages per manual] (exit 77: peers missing)
"""
import collections
import os
import re
import subprocess
import sys

MANUALS = ["/usr/share/doc/python3.11/html", "/usr/share/doc/postgresql-doc-15/html", "/usr/share/doc/git/html"]
# The outside documents kept in the tree (tests/data/README.md).
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
FILING = os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm")
BLOCKS = {"address", "blockquote", "caption", "center", "dd", "div", "dt", "h1", "h2", "h3", "h4", "h5", "h6",
          "li", "p", "pre"}
CELLS = {"td", "th"}
INLINE = {"a", "abbr", "acronym", "b", "big", "cite", "code", "del", "dfn", "em", "font", "i", "ins", "kbd", "q",
          "s", "samp", "small", "span", "strike", "strong", "sub", "sup", "tt", "u", "var", "blink", "r"}
HIDDEN = {"script", "style", "head", "title"}
FOLD = {c: c - 32 for c in range(ord("a"), ord("z") + 1)}


def sample(folder, count):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith((".html", ".htm"))]
    pages.sort()
    step = max(1, len(pages) // count)
    return pages[::step][:count]


class Reader:
    """The characters the find reads, from the body's element events."""

    def __init__(self):
        self.out = []
        self.layout = False  # a tag other than an inline one since the last character
        self.inline = False  # an inline tag since the last character

    def char(self, c):
        self.out.append(c)
        self.layout = self.inline = False

    def tag(self, name, start):
        if start and name in BLOCKS:
            self.char("\x11")
        elif start and name in CELLS:
            self.char("\x13")
        elif start and name == "br":
            self.char("\x12")
        elif name in INLINE:
            self.inline = True
        else:
            self.layout = True

    def text(self, text):
        for piece in re.split(r"([ \t\r\n]+)", text or ""):
            if not piece:
                continue
            if piece[0] in " \t\r\n":
                if self.layout or (self.inline and self.out and self.out[-1] == " "):
                    continue
                self.char(" ")
            else:
                for c in piece:
                    self.char(c)

    def walk(self, element):
        for node in element:
            if not isinstance(node.tag, str):  # comments and processing instructions
                self.text(node.tail)
                continue
            name = node.tag.lower()
            if name in HIDDEN:
                self.layout = True
                self.text(node.tail)
                continue
            self.tag(name, True)
            self.text(node.text)
            self.walk(node)
            if name not in ("br", "img", "hr", "input", "meta", "link", "area", "col", "param", "base"):
                self.tag(name, False)
            self.text(node.tail)


def reader_text(path):
    import lxml.html
    with open(path, "rb") as f:
        data = f.read()
    # The find stops at the document's first body end.
    root = lxml.html.document_fromstring(data)
    body = root.find("body")
    if body is None:
        return None
    reader = Reader()
    reader.layout = True
    reader.text(body.text)
    reader.walk(body)
    return "".join(reader.out)


def searches(text):
    words = re.findall(r"(?<![A-Za-z])[A-Za-z]{4,12}(?![A-Za-z])", text)
    common = [w for w, _ in collections.Counter(w.lower() for w in words).most_common(6)]
    phrases = []
    for m in re.finditer(r"(?<![A-Za-z])([A-Za-z]{3,10}) ([A-Za-z]{3,10})(?![A-Za-z])", text):
        phrase = m.group(0)
        if phrase.lower() not in (p.lower() for p in phrases):
            phrases.append(phrase)
        if len(phrases) >= 4:
            break
    return common + phrases


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    driver = sys.argv[1]
    per_manual = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    try:
        import lxml.html  # noqa: F401
    except ImportError:
        print("python3-lxml missing")
        return 77
    pages = []
    for manual in MANUALS:
        if os.path.isdir(manual):
            pages += sample(manual, per_manual)
    if not os.path.isfile(FILING):
        print(f"the filing {FILING} is missing")
        return 1
    pages.append(FILING)
    checked = failures = 0
    for page in pages:
        text = reader_text(page)
        if text is None:
            continue
        folded = text.translate(FOLD)
        wanted = searches(text)
        if not wanted:
            continue
        run = subprocess.run([driver, page] + wanted, capture_output=True, text=True, errors="replace")
        if run.returncode != 0:
            print(f"FAIL {page}: driver exit {run.returncode}")
            failures += 1
            continue
        lines = run.stdout.split("\n")
        at = 0
        for search in wanted:
            ours = int(lines[at])
            at += 1 + ours
            theirs = sum(1 for _ in re.finditer(re.escape(search.translate(FOLD)), folded))
            checked += 1
            if ours != theirs:
                failures += 1
                print(f"FAIL {page}: '{search}' ours {ours}, lxml text {theirs}")
    print(f"{len(pages)} pages, {checked} searches, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
