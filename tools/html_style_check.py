#!/usr/bin/env python3
"""Property check of the styled text block over its cases and generated
fragments, through the round-trip driver given as the first argument:

- each coded block and each normalized fragment parses in html5lib's
  strict mode and is balanced;
- each character keeps its effective style (the styles of its ancestors
  folded the way the block folds them: the innermost value wins, CSS over
  the element's own meaning, U and S/STRIKE combined), computed with lxml
  on the input and on the output;
- normalizing twice gives what normalizing once gave.

Exit 0 when all hold, 1 with the failures listed, 77 when lxml or html5lib
is missing."""
import random
import re
import subprocess
import sys

try:
    import html5lib
    import lxml.html
    from lxml import etree
except ImportError:
    print("lxml or html5lib missing: skipped")
    sys.exit(77)

COLOURS = {"red": "#ff0000", "blue": "#0000ff", "green": "#008000", "navy": "#000080", "black": "#000000",
           "white": "#ffffff", "yellow": "#ffff00", "gray": "#808080", "silver": "#c0c0c0"}
FONT_SIZES = {"1": "xx-small", "2": "x-small", "3": "small", "4": "medium", "5": "large", "6": "x-large",
              "7": "xx-large"}
WEIGHTS = {"bold": "bold", "700": "bold", "normal": "normal", "400": "normal"}


def norm(value):
    value = value.strip().strip("'\"").strip().lower()
    value = re.sub(r"\s+", " ", value)
    return COLOURS.get(value, value)


def font_size(value):
    value = value.strip()
    if value in FONT_SIZES:
        return FONT_SIZES[value]
    if re.fullmatch(r"\+[0-7]", value) and value != "+0":
        return "larger"
    if re.fullmatch(r"-\d+", value):
        return "smaller"
    return norm(value)


def fold(element, style):
    """The style inside `element`, folded into a copy of `style`."""
    style = dict(style)
    tag = element.tag.lower() if isinstance(element.tag, str) else ""
    lines = set(style.get("line", frozenset()))
    if tag in ("b", "strong"):
        style["weight"] = "bold"
    elif tag in ("i", "em"):
        style["fstyle"] = "italic"
    elif tag == "u":
        lines.add("underline")
    elif tag in ("s", "strike"):
        lines.add("line-through")
    elif tag in ("sub", "sup"):
        style["valign"] = "sub" if tag == "sub" else "super"
    elif tag == "tt":
        style["family"] = "monospace"
    elif tag == "big":
        style["size"] = "larger"
    elif tag == "small":
        style["size"] = "smaller"
    elif tag in ("del", "ins", "r"):
        style[tag] = True
    elif tag == "font":
        if element.get("face"):
            style["family"] = norm(element.get("face"))
        if element.get("size"):
            style["size"] = font_size(element.get("size"))
        if element.get("color"):
            style["color"] = norm(element.get("color"))
    if lines:
        style["line"] = frozenset(lines)
    for declaration in (element.get("style") or "").split(";"):
        if ":" not in declaration:
            continue
        name, value = (part.strip() for part in declaration.split(":", 1))
        name = name.lower()
        value = norm(value)
        if name in ("text-decoration", "text-decoration-line"):
            words = frozenset(w for w in value.split() if w in ("underline", "line-through", "overline"))
            if value == "none":
                style["line"] = frozenset(["none"])
            elif words:
                style["line"] = words
        elif name == "font-weight":
            # Only keywords (the hundreds among them) set the weight.
            if value in ("normal", "bold", "bolder", "lighter") or re.fullmatch(r"[1-9]00", value):
                style["weight"] = WEIGHTS.get(value, value)
        elif name == "-sec-ix-redline":
            if value == "true":
                style["r"] = True
        elif name == "font-style":
            style["fstyle"] = value
        elif name == "vertical-align":
            style["valign"] = value
        elif name == "font-family":
            style["family"] = value
        elif name == "font-size":
            style["size"] = value
        elif name in ("color", "background-color", "letter-spacing", "word-spacing", "line-height",
                      "font-variant", "text-transform", "font-stretch"):
            style[name] = value
    return style


def styled_characters(fragment):
    """(character, style) for every non-blank character of the fragment."""
    root = lxml.html.fragment_fromstring(fragment, create_parent="div")
    out = []

    def walk(element, style):
        inner = fold(element, style)
        for ch in element.text or "":
            if not ch.isspace():
                out.append((ch, tuple(sorted(inner.items()))))
        for child in element:
            if isinstance(child.tag, str):
                walk(child, inner)
            for ch in child.tail or "":
                if not ch.isspace():
                    out.append((ch, tuple(sorted(inner.items()))))

    walk(root, {})
    return out


def strict_parse(fragment):
    parser = html5lib.HTMLParser(strict=True)
    parser.parse("<!DOCTYPE html><html><head><title>t</title></head><body><p>" + fragment + "</p></body></html>")


# ---- Cases ----

CASES = [
    "A <b>bold </b>word",
    "x<b> <i>y</i></b> z",
    "<b>a</i>b<i>c</b>d",
    "a<br>\nb",
    "<font size=3 face=Arial color=red>a</font> <font size=+2>b</font> <font size=-1>c</font> <font size=12pt>d</font>",
    "<s><u>e</u></s> <u><s>f</s></u>",
    "<b style='font-weight:normal'>n</b> <b style='font-weight:550'>m</b>",
    "plain <font color=red>red <b>bold</b> more</font> end",
    "<font color=red>red <b>bo</b></font><b>ld</b> end",
    "<span class=x style='color:blue;margin-top:4px'>q</span><img src=a.png> <!-- c --> <sub>2</sub>",
    "<r>a<del cite=c.html datetime=2020>b<ins>c</ins></del></r>d",
    "<font color=red><u style='text-decoration-style:dotted'>a</u>b</font>",
    "<span style='text-decoration: underline overline'>o</span> <span style='text-decoration-line: none'>n</span>",
    "<span class=a style='color:red'>x<span class=b>y</span>z</span>",
    "<tt>mono</tt> <big>big</big> <small>small</small> <em>em</em> <strong>strong</strong>",
]

UNBALANCED = [
    "<b>a<i>b</b>c</i>d",
    "</b>a<b>b",
    "<u><u><u><u><u><u><u><u><u><u><u><u><u><u><u><u><u><u><u><u>deep",
    "<font color=red><font color=blue><font color=green>x</font>y",
    "<span style='color:" + "a" * 300 + "'>long attribute</span>",
    "w" * 3000,
]

TAGS = [
    ("b", ""), ("i", ""), ("u", ""), ("s", ""), ("strike", ""), ("sub", ""), ("sup", ""), ("tt", ""),
    ("big", ""), ("small", ""), ("em", ""), ("strong", ""), ("del", ""), ("ins", ""),
    ("font", " color=red"), ("font", " size=5"), ("font", " face=Verdana"), ("font", " size=+1 color=blue"),
    ("span", " style='color:navy'"), ("span", " style='font-weight:bold'"), ("span", " style='font-size:10px'"),
    ("span", " style='background-color:yellow'"), ("span", " style='text-decoration-line:overline'"),
    ("span", " style='font-style:italic;letter-spacing:1px'"), ("span", " class=k"),
    ("span", " style='vertical-align:super'"), ("span", " style='text-transform:uppercase'"),
]
WORDS = ["alpha", "b", "cc", "delta", "e", "fox", "&amp;", "x&nbsp;y", "1"]


def generate(rng, depth=0):
    parts = []
    for _ in range(rng.randint(1, 4)):
        roll = rng.random()
        if roll < 0.45 or depth > 6:
            parts.append(rng.choice(WORDS))
        elif roll < 0.55:
            parts.append(" ")
        elif roll < 0.6:
            parts.append(rng.choice(["<img src=p.png>", "<!-- n -->", "<br>"]))
        else:
            name, attrs = rng.choice(TAGS)
            parts.append("<%s%s>%s</%s>" % (name, attrs, generate(rng, depth + 1), name))
    return "".join(parts)


def escape(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def unescape(text):
    return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else ("\t" if m.group(1) == "t" else m.group(1)), text)


def main():
    driver = sys.argv[1]
    rng = random.Random(31)
    balanced = CASES + [generate(rng) for _ in range(1000)]
    runs = []
    for fragment in balanced:
        for kind, mode in ((4, 0), (6, 0), (2, 0), (4, 2), (6, 2)):
            runs.append((kind, mode, fragment, True))
    for fragment in UNBALANCED:
        for kind, mode in ((4, 0), (6, 0)):
            runs.append((kind, mode, fragment, False))
    request = "".join("%d\t%d\t%s\n" % (k, m, escape(f)) for k, m, f, _ in runs)
    result = subprocess.run([driver], input=request.encode("latin-1"), capture_output=True, timeout=500)
    if result.returncode != 0:
        print("driver failed:", result.returncode, result.stderr.decode("latin-1")[-2000:])
        return 1
    lines = result.stdout.decode("latin-1").split("\n")
    failures = []
    for (kind, mode, fragment, check_style), line in zip(runs, lines):
        label = "kind %d mode %d: %r" % (kind, mode, fragment[:200])
        fields = line.split("\t")
        if len(fields) != 3:
            failures.append(label + " -> bad driver line %r" % line[:200])
            continue
        coded, once, twice = (unescape(f) for f in fields)
        if coded.startswith("ERROR"):
            failures.append(label + " -> " + coded)
            continue
        for name, text in (("coded", coded), ("normalized", once)):
            if text.startswith("ERROR"):
                if name == "coded" or "<br>" not in fragment:
                    failures.append("%s -> %s %s" % (label, name, text))
                continue
            try:
                strict_parse(text)
            except Exception as error:  # html5lib.html5parser.ParseError
                failures.append("%s -> %s does not parse strictly (%s): %r" % (label, name, error, text[:300]))
        empty = re.search(r"<([A-Za-z]+)(\s[^>]*)?></\1>", coded)
        if empty:
            failures.append("%s -> an element opened and closed at once: %r" % (label, empty.group(0)))
        if once != twice:
            failures.append("%s -> normalizing twice differs: %r / %r" % (label, once[:200], twice[:200]))
        if check_style:
            expected = styled_characters(fragment)
            got = styled_characters(coded)
            if expected != got:
                where = next((i for i, (a, b) in enumerate(zip(expected, got)) if a != b), min(len(expected), len(got)))
                failures.append("%s -> style differs at character %d: %r\n   expected %r\n   got      %r"
                                % (label, where, coded[:300], expected[where] if where < len(expected) else None,
                                   got[where] if where < len(got) else None))
    for failure in failures[:40]:
        print(failure)
    print("%d runs, %d failures" % (len(runs), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
