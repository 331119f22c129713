#!/usr/bin/python3
"""Checks the CSS pages' round trip against tinycss2 over a document's styles.

Every distinct style attribute of the document goes through every property
page (css_pages_peer) and back; tinycss2 (python3-tinycss2) parses the
source and the result into name/value lists, which must be the same once
the writer's short-hand merges listed in EQUIVALENCES are undone.
Usage: css_pages_peer_check.py path/to/css_pages_peer document.htm   (exit 77: tinycss2 missing)
"""
import re
import subprocess
import sys

try:
    import tinycss2
except ImportError:
    print("python3-tinycss2 is not installed")
    sys.exit(77)

SIDES = ("top", "right", "bottom", "left")


def box(values):
    """The four sides of a one- to four-value box short-hand."""
    v = list(values)
    if len(v) == 1:
        v *= 4
    elif len(v) == 2:
        v = [v[0], v[1], v[0], v[1]]
    elif len(v) == 3:
        v = [v[0], v[1], v[2], v[1]]
    return v


def families(values):
    """A font family list as names: quoted or of several words alike."""
    names, words = [], []
    for v in values + [","]:
        if v == ",":
            names.append(" ".join(words))
            words = []
        else:
            words.append(v.strip("\"'"))
    return {"font-family": names}


def font(values):
    """font: [style variant weight] size[/line-height] family."""
    out = {}
    at = 0
    keywords = {"italic": "font-style", "oblique": "font-style", "small-caps": "font-variant"}
    while at < len(values) and not re.match(r"^[\d.]+(pt|px|em|%|pc|in|cm|mm|ex)$", values[at]):
        word = values[at]
        if word in keywords:
            out[keywords[word]] = [word]
        elif word != "normal":
            out["font-weight"] = [word]
        at += 1
    if at < len(values):
        out["font-size"] = [values[at]]
        at += 1
    if at + 1 < len(values) and values[at] == "/":
        out["line-height"] = [values[at + 1]]
        at += 2
    out.update(families(values[at:]))
    return out


# The writer's merges, each undone into the long-hands (or an order-free
# form) on both sides before they are compared: (short-hand, expansion).
EQUIVALENCES = [
    ("margin", lambda v: {f"margin-{s}": [x] for s, x in zip(SIDES, box(v))}),
    ("padding", lambda v: {f"padding-{s}": [x] for s, x in zip(SIDES, box(v))}),
    # The order of a border's width, style and colour is free.
    ("border", lambda v: {f"border-{s}": sorted(v) for s in SIDES}),
    *[(f"border-{s}", (lambda side: lambda v: {f"border-{side}": sorted(v)})(s)) for s in SIDES],
    ("text-decoration", lambda v: {"text-decoration-line": v}),
    ("gap", lambda v: {"row-gap": [v[0]], "column-gap": [v[-1]]}),
    ("font", font),
    ("font-family", families),
]


NUMBER = re.compile(r"^(-?\d*)\.(\d+)([a-z%]*)$")


def two_decimals(component):
    """A number as a value word holds it: times 100, the rest cut off
    (99.707% is kept as 99.70%), trailing zeros dropped."""
    m = NUMBER.match(component)
    if not m:
        return component
    whole, fraction, unit = m.groups()
    fraction = fraction[:2].rstrip("0")
    return f"{whole or '0'}{'.' + fraction if fraction else ''}{unit}"


def parsed(text):
    """The declaration as {name: [component texts]} with the merges undone."""
    out = {}
    for item in tinycss2.parse_declaration_list(text, skip_whitespace=True, skip_comments=True):
        if item.type != "declaration":
            continue
        name = item.lower_name
        values = [two_decimals(tinycss2.serialize([t]).lower()) for t in item.value
                  if t.type not in ("whitespace", "comment")]
        for short, expand in EQUIVALENCES:
            if name == short:
                out.update(expand(values))
                break
        else:
            out[name] = values
    return out


def main():
    peer, document = sys.argv[1], sys.argv[2]
    with open(document, encoding="utf-8", errors="replace") as f:
        styles = sorted(set(re.findall(r'style="([^"]*)"', f.read())))
    result = subprocess.run([peer], input="\n".join(styles) + "\n", capture_output=True, text=True, check=True)
    written = result.stdout.split("\n")
    failures = 0
    for source, back in zip(styles, written):
        if parsed(source) != parsed(back):
            failures += 1
            if failures <= 10:
                print(f"differs:\n  {source}\n  {back}\n  {parsed(source)}\n  {parsed(back)}")
    print(f"{len(styles)} styles, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
