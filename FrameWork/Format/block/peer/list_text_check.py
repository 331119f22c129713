#!/usr/bin/env python3
"""Every outermost list of a document turned into paragraphs and into tables
by list_text_peer, checked against html5lib and python3-roman: html5lib
parses each result; the text of each item (whitespace-normalised) follows
its marker, in order, as often as the list holds it; the markers are the
numbering the list asks for (Roman numerals as python3-roman writes them).
A list of Roman numbering types made here is checked the same way.

Usage: list_text_check.py PEER DOCUMENT. Exit 77 when html5lib or roman is
missing, 1 on a fault, 0 otherwise.
"""
import os
import re
import subprocess
import sys
import tempfile

try:
    import html5lib
    import roman
except ImportError as missing:
    print("skipped: %s" % missing)
    sys.exit(77)

CONTAINERS = {"ol", "ul", "dl", "dir", "menu"}
ITEMS = {"li", "dt", "dd"}


def normalised(text):
    return re.sub(r"\s+", " ", text.replace("\xa0", " ")).strip()


# The TYPE attribute as the numbering it stands for (the tool reads it as
# list-style-type).
TYPE_ATTRIBUTE = {"1": "decimal", "a": "lower-alpha", "A": "upper-alpha", "i": "lower-roman", "I": "upper-roman",
                  "disc": "disc", "circle": "circle", "square": "square"}


# The list-style-type keywords the tool knows; another name is no numbering.
KEYWORDS = {"none", "disc", "circle", "square", "decimal", "decimal-leading-zero", "lower-roman", "upper-roman",
            "lower-alpha", "upper-alpha", "lower-latin", "upper-latin", "lower-greek", "upper-greek", "hebrew",
            "armenian", "georgian", "cjk-ideographic", "hiragana", "katakana", "hiragana-iroha", "katakana-iroha"}


def style_type(element):
    found = re.search(r"list-style-type\s*:\s*([a-zA-Z-]+)", element.get("style", ""))
    if found and found.group(1).lower() in KEYWORDS:
        return found.group(1).lower()
    given = (element.get("type") or "").strip()
    return TYPE_ATTRIBUTE.get(given, TYPE_ATTRIBUTE.get(given.lower()))


def letters(n):
    out = ""
    while n > 0:
        n, rest = divmod(n - 1, 26)
        out = chr(ord("a") + rest) + out
    return out


def marker(kind, n):
    if kind == "implied":
        return "\u25cf"
    table = {"none": "", "disc": "\u2022", "circle": "\u25cb", "square": "\u25aa", "hebrew": ""}
    if kind in table:
        return table[kind]
    if kind == "decimal-leading-zero":
        return "%02d." % n
    if kind in ("lower-roman", "upper-roman"):
        numeral = roman.toRoman(n)
        return (numeral.lower() if kind == "lower-roman" else numeral.upper()) + "."
    if kind == "lower-alpha":
        return letters(n) + "."
    if kind == "upper-alpha":
        return letters(n).upper() + "."
    if kind == "lower-greek":
        return chr(944 + n) + "."
    if kind == "upper-greek":
        return chr(912 + n) + "."
    return "%d." % n


def own_text(element):
    """The item's text without the lists nested in it."""
    parts = [element.text or ""]
    for child in element:
        if child.tag not in CONTAINERS:
            parts.append(own_text_all(child))
        parts.append(child.tail or "")
    return "".join(parts)


def own_text_all(element):
    """The text inside an item's child, lists nested at any depth left out."""
    parts = [element.text or ""]
    for child in element:
        if child.tag not in CONTAINERS:
            parts.append(own_text_all(child))
        parts.append(child.tail or "")
    return "".join(parts)


def expected_items(fragment):
    items = []

    def walk(element, levels):
        for child in element:
            if child.tag in CONTAINERS:
                kind = style_type(child) or ("decimal" if child.tag == "ol" else "implied")
                start = child.get("start")
                counter = int(start) if start and start.strip().lstrip("-").isdigit() else 1
                levels.append([kind, counter])
                walk(child, levels)
                levels.pop()
            elif child.tag in ITEMS and levels:
                level = levels[-1]
                items.append((marker(level[0], level[1]), normalised(own_text(child))))
                level[1] += 1
                walk(child, levels)
            else:
                walk(child, levels)

    walk(fragment, [])
    return items


def check_result(name, items, html):
    tree = html5lib.parseFragment(html, treebuilder="etree", namespaceHTMLElements=False)
    text = normalised("".join(tree.itertext()))
    faults = []
    at = 0
    for mark, item in items:
        pattern = re.escape(mark) + (r"\s*" + re.escape(item) if item else "")
        found = re.compile(pattern).search(text, at)
        if not found:
            faults.append("%s: %r after %r not found in order" % (name, item[:60], mark))
            break
        at = found.end()
    counts = {}
    for pair in items:
        counts[pair] = counts.get(pair, 0) + 1
    for (mark, item), wanted in counts.items():
        if not item:
            continue
        seen = len(re.findall(re.escape(mark) + r"\s*" + re.escape(item), text))
        if seen < wanted:
            faults.append("%s: %r after %r seen %d times, %d wanted" % (name, item[:60], mark, seen, wanted))
    return faults


def run(peer, document):
    faults = []
    counted = {"lists": 0, "converted": 0, "refused": 0, "items": 0}
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([peer, document, folder], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder, "index.txt")) as index:
            rows = [line.split("\t") for line in index.read().splitlines() if line]
        for number, line, column, paragraphs, tables in rows:
            counted["lists"] += 1
            source = os.path.join(folder, number + "-source.htm")
            if int(paragraphs, 16) != 0 or int(tables, 16) != 0:
                counted["refused"] += 1
                continue
            with open(source, encoding="utf-8", errors="replace") as handle:
                fragment = html5lib.parseFragment(handle.read(), treebuilder="etree", namespaceHTMLElements=False)
            items = expected_items(fragment)
            counted["items"] += len(items)
            counted["converted"] += 1
            for kind in ("paragraphs", "tables"):
                with open(os.path.join(folder, "%s-%s.htm" % (number, kind)), encoding="utf-8",
                          errors="replace") as handle:
                    faults += check_result("%s list %s (line %s) as %s" % (os.path.basename(document), number, line,
                                                                          kind), items, handle.read())
    return counted, faults


def roman_document(folder):
    lists = []
    for kind in ("lower-roman", "upper-roman"):
        for start in (1, 4, 9, 14, 40, 90):
            items = "".join("<li>item %d</li>\n" % i for i in range(min(10, 100 - start)))
            lists.append('<ol start="%d" style="list-style-type: %s">\n%s</ol>\n<p>between</p>' % (start, kind, items))
    name = os.path.join(folder, "roman.htm")
    with open(name, "w") as handle:
        handle.write("<html><body>\n" + "\n".join(lists) + "\n</body></html>\n")
    return name


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    peer, document = sys.argv[1], sys.argv[2]
    counted, faults = run(peer, document)
    with tempfile.TemporaryDirectory() as folder:
        roman_counted, roman_faults = run(peer, roman_document(folder))
    faults += roman_faults
    print("%s: %d lists, %d converted, %d refused, %d items; Roman lists: %d, %d items" % (
        os.path.basename(document), counted["lists"], counted["converted"], counted["refused"], counted["items"],
        roman_counted["converted"], roman_counted["items"]))
    for fault in faults[:40]:
        print(fault)
    if roman_counted["converted"] != 12:
        print("the Roman lists were not all converted")
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
