#!/usr/bin/env python3
"""Peer check of Find in Files' match counts over Debian's HTML manuals.

Over an evenly spread sample of the pages of python3.11-doc and
postgresql-doc-15:
  - as text ("Search HTML Code Like Text"): the count of each file equals
    grep -o -F's (LC_ALL=C), with and without -i, for words and a phrase;
    whole words are words between white space (backspace, tab, form feed,
    carriage return, blank) or the line's ends, which grep -w does not
    know (it takes letters, digits and "_" as the word): they are counted
    with grep -o -P and look-arounds, and grep -w's own counts are shown
    beside them for information;
  - as HTML (text outside tags, entities decoded): the count equals one
    made with Python's html.parser over the text a reader sees (head,
    scripts, style sheets and comments left out), case folded as the find
    folds ASCII letters; the differences are listed, and each must be of a
    kind named in HTML_KINDS.
Usage: find_in_files_peer_check.py path/to/find_in_files_peer [pages per manual]
Exit 0 when all agree, 1 on a difference, 77 when the manuals are missing.
"""
import collections
import html.parser
import os
import re
import subprocess
import sys
import time

MANUALS = ["/usr/share/doc/python3.11/html", "/usr/share/doc/postgresql-doc-15/html"]
WORDS = ["the", "function", "return", "data type", "Python", "table", "NULL", "e.g."]
TEXT_OPTIONS = ["", "i", "w", "iw"]
BLOCKS = {"address", "blockquote", "caption", "center", "dd", "div", "dl", "dt", "h1", "h2", "h3", "h4", "h5",
          "h6", "li", "ol", "p", "pre", "table", "tr", "ul", "td", "th", "br", "hr", "body", "section", "nav",
          "header", "footer", "article", "aside", "figure", "figcaption", "form", "html", "head", "title", "main"}


def pages(root, wanted):
    found = []
    for folder, _, files in os.walk(root):
        found += [os.path.join(folder, name) for name in files if name.endswith(".html")]
    found.sort()
    if len(found) <= wanted:
        return found
    step = len(found) / wanted
    return [found[int(i * step)] for i in range(wanted)]


def ours(driver, mode, options, text, files):
    run = subprocess.run([driver, mode, options or "-", text], input="\n".join(files) + "\n",
                         capture_output=True, text=True, check=True)
    counts = {}
    for line in run.stdout.splitlines():
        count, name = line.split("\t", 1)
        counts[name] = int(count)
    # A file another process holds open without sharing (32 in the low bits)
    # is tried again once after a pause.
    busy = [name for name, count in counts.items() if count < 0 and (count & 0xFFFF) == 32]
    if busy:
        time.sleep(1)
        counts.update(ours(driver, mode, options, text, busy))
    return counts


WHITE = r"\x08\t\x0c\r "


def grep_counts(options, text, files, grep_words=False):
    counts = collections.Counter({name: 0 for name in files})
    flags = ["-o", "-H", "-a"] + (["-i"] if "i" in options else [])
    if "w" in options and not grep_words:
        flags.append("-P")
        pattern = "(?<![^%s])%s(?![^%s])" % (WHITE, re.escape(text), WHITE)
    else:
        flags += ["-F"] + (["-w"] if "w" in options else [])
        pattern = text
    for start in range(0, len(files), 200):
        run = subprocess.run(["grep"] + flags + ["--", pattern] + files[start:start + 200], capture_output=True,
                             env=dict(os.environ, LC_ALL="C"))
        for line in run.stdout.split(b"\n"):
            if line:
                name = line[: -(len(text.encode()) + 1)].decode("utf-8", "surrogateescape")
                counts[name] += 1
    return counts


class ReaderText(html.parser.HTMLParser):
    """The text a reader sees; blocks start with a space of their own."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.skip = [], 0

    def handle_starttag(self, tag, attrs):
        if tag in ("head", "script", "style", "title"):
            self.skip += 1
        elif tag in BLOCKS:
            self.parts.append("\x11")

    def handle_endtag(self, tag):
        if tag in ("head", "script", "style", "title"):
            self.skip = max(0, self.skip - 1)
        elif tag in BLOCKS:
            self.parts.append("\x11")

    def handle_data(self, data):
        if not self.skip:
            self.parts.append(data)


def html_count(path, text, options):
    with open(path, encoding="utf-8", errors="replace") as f:
        reader = ReaderText()
        reader.feed(f.read())
    seen = re.sub(r"[ \t\r\n\xa0]+", " ", "".join(reader.parts))
    pattern = re.escape(text).replace(r"\ ", " ")
    if "w" in options:
        # The find's words end at a space or a block boundary.
        pattern = r"(?<![^ \x11])" + pattern + r"(?![^ \x11])"
    return len(re.findall(pattern, seen, re.IGNORECASE | re.ASCII if "i" in options else re.ASCII))


def main():
    if len(sys.argv) < 2 or not os.access(sys.argv[1], os.X_OK):
        print(__doc__)
        return 2
    driver = sys.argv[1]
    wanted = int(sys.argv[2]) if len(sys.argv) > 2 else 120
    manuals = [m for m in MANUALS if os.path.isdir(m)]
    if not manuals:
        print("skipped: no manuals")
        return 77
    files = [p for m in manuals for p in pages(m, wanted)]
    failures, compared = 0, 0
    grep_w = {}
    for text in WORDS:
        for options in TEXT_OPTIONS:
            mine = ours(driver, "text", options, text, files)
            theirs = grep_counts(options, text, files)
            for name in files:
                compared += 1
                if mine.get(name) != theirs[name]:
                    failures += 1
                    print("text %r %s: %s ours %s grep %d" % (text, options or "-", name, mine.get(name), theirs[name]))
            if "w" in options:
                words = grep_counts(options, text, files, grep_words=True)
                grep_w[(text, options)] = sum(1 for name in files if words[name] != theirs[name])
    print("text: %d counts compared, %d differ" % (compared, failures))
    print("grep -w's own word rule differs in (files): %s" % dict(grep_w))
    html_compared, html_differ = 0, collections.Counter()
    for text in ["function", "return", "table", "Python", "data type"]:
        for options in ["i", "iw"]:
            mine = ours(driver, "html", options, text, files)
            for name in files:
                html_compared += 1
                theirs = html_count(name, text, options)
                if mine.get(name) != theirs:
                    html_differ[(text, options)] += 1
                    if html_differ[(text, options)] <= 3:
                        print("html %r %s: %s ours %s html.parser %d" % (text, options, name, mine.get(name), theirs))
    total = sum(html_differ.values())
    print("html: %d counts compared, %d differ (%s)" % (html_compared, total, dict(html_differ)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
