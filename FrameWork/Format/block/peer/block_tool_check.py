#!/usr/bin/python3
"""Checks every block command on every paragraph of a document against lxml,
html5lib and tidy.

block_tool_peer runs each command (through parameters, no dialog) on each
paragraph and writes every result. Each result must parse with lxml (as XML
too when the source does) and html5lib with no kind of error the source does
not already have, its text (white space normalised) must be the source's,
`tidy -q -e` must find no new kind of error or warning, and no line outside
the paragraph's lines may differ.
Usage: block_tool_check.py path/to/block_tool_peer document.htm
(exit 77: python3-lxml, python3-html5lib or tidy missing)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

try:
    import html5lib
    from lxml import etree
except ImportError:
    print("python3-html5lib or python3-lxml is not installed")
    sys.exit(77)
TIDY = shutil.which("tidy") or ("/usr/bin/tidy" if os.path.exists("/usr/bin/tidy") else None)
if TIDY is None:
    print("tidy is not installed")
    sys.exit(77)


BLOCKS = {"p", "div", "td", "th", "tr", "table", "li", "dd", "dt", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
          "blockquote", "br", "address", "center"}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def html5lib_read(data):
    """The text of the body, white space (no-break space too) normalised, and
    the kinds of parse error."""
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
    tree = parser.parse(data)
    body = tree.find("body")
    parts = []

    def walk(element):
        # A cell, row or block ends a word, as it does on the page.
        block = element.tag in BLOCKS
        if block:
            parts.append(" ")
        if element.text:
            parts.append(element.text)
        for child in element:
            walk(child)
            if child.tail:
                parts.append(child.tail)
        if block:
            parts.append(" ")

    walk(body if body is not None else tree)
    text = "".join(parts)
    text = re.sub(r"\s+", " ", text.replace("\xa0", " ")).strip()
    return text, {error[1] for error in parser.errors}


def lxml_kinds(data):
    parser = etree.HTMLParser(recover=True, huge_tree=True)
    etree.fromstring(data, parser)
    return {entry.type_name for entry in parser.error_log}


def is_xml(data):
    try:
        etree.fromstring(data, etree.XMLParser(huge_tree=True))
        return True
    except etree.XMLSyntaxError:
        return False


# Warnings the commands' own markup brings, not faults of the result: the
# inline coder writes a styled run as FONT (obsolete in HTML5), and the
# tables of a reflow or of Block to Table carry no summary (XHTML 1.0).
TIDY_EXPECTED = {"Warning: <font> element removed from HTML5", 'Warning: <table> lacks "summary" attribute'}


def tidy_kinds(path):
    run = subprocess.run([TIDY, "-q", "-e", path], capture_output=True, text=True, errors="replace")
    kinds = set()
    for line in run.stderr.splitlines():
        match = re.match(r"line \d+ column \d+ - (.*)", line)
        if match:
            kinds.add(match.group(1))
    return kinds


def main():
    peer, source = sys.argv[1], sys.argv[2]
    data = read(source)
    want_text, want_html5lib = html5lib_read(data)
    want_lxml = lxml_kinds(data)
    want_xml = is_xml(data)
    want_tidy = tidy_kinds(source)
    source_lines = data.split(b"\n")
    failures = 0
    results = 0
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([peer, source, work], capture_output=True, text=True)
        if run.returncode != 0:
            print("block_tool_peer: %d %s" % (run.returncode, run.stderr.strip()))
            return 1
        for entry in open(os.path.join(work, "index.txt")).read().splitlines():
            name, first, last, command, code = entry.split(" ")
            first, last = int(first), int(last)
            path = os.path.join(work, name)
            got = read(path)
            results += 1
            problems = []
            # Done, or left alone as a command may (cancelled, nothing to do).
            if int(code) & 0xFFFFFFFF not in (0, 0x81000000, 0x82000000):
                problems.append("result %s" % code)
            if want_xml and not is_xml(got):
                problems.append("no longer parses as XML with lxml")
            new = lxml_kinds(got) - want_lxml
            if new:
                problems.append("lxml: new %s" % sorted(new))
            text, kinds = html5lib_read(got)
            if kinds - want_html5lib:
                problems.append("html5lib: new %s" % sorted(kinds - want_html5lib))
            if text != want_text:
                at = next((i for i, (a, b) in enumerate(zip(text, want_text)) if a != b), min(len(text), len(want_text)))
                problems.append("text differs: source %r, result %r" % (want_text[at - 30:at + 40], text[at - 30:at + 40]))
            new = tidy_kinds(path) - want_tidy - TIDY_EXPECTED
            if new:
                problems.append("tidy: new %s" % sorted(new))
            lines = got.split(b"\n")
            head = 0
            while head < min(len(lines), len(source_lines)) and lines[head] == source_lines[head]:
                head += 1
            tail = 0
            while (tail < len(lines) - head and tail < len(source_lines) - head
                   and lines[-1 - tail] == source_lines[-1 - tail]):
                tail += 1
            if head < len(lines) or head < len(source_lines):
                if head + 1 < first:
                    problems.append("line %d before the paragraph (%d-%d) changed" % (head + 1, first, last))
                if len(source_lines) - tail > last:
                    problems.append("line %d after the paragraph (%d-%d) changed" % (len(source_lines) - tail, first, last))
            if problems:
                failures += 1
                if failures <= 20:
                    print("%s (paragraph at line %d, %s):\n  %s" % (name, first, command, "\n  ".join(problems)))
    print("%s: %d results, %d failures" % (os.path.basename(source), results, failures))
    return 1 if failures or results == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
