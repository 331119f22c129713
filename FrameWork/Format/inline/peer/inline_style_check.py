#!/usr/bin/python3
"""Checks bold, italic and a colour on every paragraph of a document against
html5lib and lxml.

inline_style_peer styles the text of each paragraph in turn (a linear
selection from after its start tag to its closing tag). Each result must
parse with html5lib to the source's text (white space normalised), and an
lxml walk must find the property on exactly the characters of that
paragraph that it did not have before (a paragraph that had it throughout
loses it), every other character as it was.
Usage: inline_style_check.py path/to/inline_style_peer document.htm
(exit 77: python3-lxml or python3-html5lib missing)
"""
import re
import subprocess
import sys
import tempfile

try:
    import html5lib
    from lxml import etree, html as lxml_html
except ImportError:
    print("python3-html5lib or python3-lxml is not installed")
    sys.exit(77)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def text_of(data):
    document = html5lib.parse(data, treebuilder="etree", namespaceHTMLElements=False)
    body = document.find("body")
    return re.sub(r"\s+", " ", "".join(body.itertext())).strip()


def has(element, command):
    """Whether the element itself gives the property."""
    tag = element.tag.lower() if isinstance(element.tag, str) else ""
    style = (element.get("style") or "").replace(" ", "").lower()
    if command == "bold":
        return tag in ("b", "strong") or "font-weight:bold" in style or "font-weight:700" in style
    if command == "italic":
        return tag in ("i", "em") or "font-style:italic" in style
    return (element.get("color") or "").lower() == "red" or "color:red" in style


def flags(data, command):
    """Per non-blank body character: (paragraph number or 0, property)."""
    root = lxml_html.document_fromstring(data)
    out = []
    counter = [0]

    def walk(element, paragraph, on):
        tag = element.tag.lower() if isinstance(element.tag, str) else ""
        if tag == "p":
            counter[0] += 1
            paragraph = counter[0]
        on = on or has(element, command)
        for ch in element.text or "":
            if not ch.isspace():
                out.append((paragraph, on))
        for child in element:
            walk(child, paragraph, on)
            for ch in child.tail or "":
                if not ch.isspace():
                    out.append((paragraph, on))

    walk(root.find("body"), 0, False)
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    peer, source_path = sys.argv[1], sys.argv[2]
    source = read(source_path)
    source_text = text_of(source)
    before = {c: flags(source, c) for c in ("bold", "italic", "color")}
    failures = checked = 0
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([peer, source_path, folder], check=True)
        for line in read(folder + "/index.txt").decode().splitlines():
            name, paragraph, command, result = line.split()
            paragraph, result = int(paragraph), int(result)
            data = read(folder + "/" + name)
            problems = []
            if result != 0:
                problems.append("result %d" % result)
            if text_of(data) != source_text:
                problems.append("text changed")
            after = flags(data, command)
            old = before[command]
            if len(after) != len(old):
                problems.append("characters %d, were %d" % (len(after), len(old)))
            else:
                inside = [f for f in old if f[0] == paragraph]
                all_on = bool(inside) and all(f[1] for f in inside)
                for (p, was), (q, now) in zip(old, after):
                    expected = (not all_on) if p == paragraph else was
                    if now != expected:
                        problems.append("paragraph %d character %s, expected %s" % (p, now, expected))
                        break
            checked += 1
            if problems:
                failures += 1
                print("%s: %s" % (name, "; ".join(problems)))
    print("%d results checked, %d failed" % (checked, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
