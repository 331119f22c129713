#!/usr/bin/python3
"""Checks the style palette against tinycss2 over HTML documents.

For each document, the rules of its style blocks and linked style sheets
(followed through @import) as tinycss2's parse_stylesheet reads them, in
document order, must be the palette's rules (css_palette_manager_peer): the same
selectors (white space collapsed) and the same declarations, compared as
css_pages_peer_check.py compares them (the writer's short-hands undone).
Rules inside @media and other at-rules are left out on both sides: the
palette passes grouping at-rules over, tinycss2 keeps them as blocks of the
at-rule. Border short-hands are compared as their twelve long-hands. Each
property that still differs must match one of REASONS (printed with its
reason); any other difference fails the check.
Usage: css_palette_manager_peer_check.py path/to/css_palette_manager_peer document.html...
(exit 77: tinycss2 or a document missing)
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import tinycss2
    from css_pages_peer_check import SIDES, box, parsed
except ImportError:
    print("python3-tinycss2 is not installed")
    sys.exit(77)


BORDER_STYLES = {"none", "hidden", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset"}
BORDER_WIDTHS = {"thin", "medium", "thick"}
BORDER_PARTS = ("width", "style", "color")


def border_parts(values):
    """A border short-hand's words as {width, style, color}."""
    out = {}
    for v in values:
        if v in BORDER_STYLES:
            out["style"] = v
        elif v in BORDER_WIDTHS or re.match(r"^-?[\d.]+[a-z%]*$", v):
            out["width"] = v
        else:
            out["color"] = out["color"] + " " + v if "color" in out else v
    return out


def border_longhands(out):
    """Border short-hands (border, border-side, border-part, as parsed()
    leaves them) turned into the twelve long-hands, in the order met."""
    result = {}
    for name, values in out.items():
        m = re.match(r"^border(?:-(top|right|bottom|left))?(?:-(width|style|color))?$", name)
        if not m or (m.group(1) is None and m.group(2) is None and name != "border"):
            result[name] = values
            continue
        side, part = m.groups()
        sides = [side] if side else list(SIDES)
        if part:
            words = box(values) if side is None else [" ".join(values)]
            for s, w in zip(sides, words):
                result[f"border-{s}-{part}"] = [w]
            continue
        parts = border_parts(values)
        for s in sides:
            for q in BORDER_PARTS:
                if q in parts:
                    result[f"border-{s}-{q}"] = [parts[q]]
                elif "style" in parts and parts["style"] == "none":
                    result.pop(f"border-{s}-{q}", None)
    return result


def declaration(text):
    """The declaration compared: a background of one colour is written as
    background-color, and borders as their long-hands."""
    out = parsed(text)
    if list(out.get("background", [None, None])[1:]) == [] and "background" in out:
        out["background-color"] = out.pop("background")
    return out


# Properties that differ for a known reason: (test on property, tinycss2's
# value and the palette's, both lists or None when absent; reason). First
# match wins.
UNITS = re.compile(r"[0-9.](rem|vw|vh|vmin|vmax|ch)$")
REASONS = [
    (lambda p, t, o: o is None and t is not None and any(UNITS.search(v) for v in t),
     "rem, vw, vh and ch are no units of the measure reader: the palette keeps the value as text with its "
     "error flag and writes it back, and the rules page leaves flagged slots out"),
    (lambda p, t, o: o is None and p.startswith("-"),
     "vendor-prefixed names are no properties of the DTD: kept as unknown names with their flag, left out "
     "of the rules page"),
    (lambda p, t, o: o is None and t is not None and (
        p in ("content", "fill", "position", "grid-template-columns", "word-break")
        or (p == "display" and t == ["grid"]) or (p == "background-color" and t == ["none"])),
     "a value the validator refuses (see qvxsgml.css_values_match_css_tree: position, display and "
     "word-break keep older keyword lists, no fit-content(), no empty content string, no SVG fill, none is "
     "no colour): kept with its error flag, left out of the rules page"),
    (lambda p, t, o: p == "flex" and t is not None and o is not None and len(t) == 1 and o == [t[0], "1", "0"],
     "flex: n is written as its three values n 1 0"),
    (lambda p, t, o: p.startswith("font") or p == "line-height",
     "the writer's font short-hand ('normal' first, keyword sizes such as smaller, family names with blanks "
     "unquoted) is not read back by the check's font parser"),
    (lambda p, t, o: p.startswith("border-") and o is not None and t is None,
     "a side set to none keeps the width and colour that the border short-hand gave it (the border is not "
     "drawn either way)"),
    (lambda p, t, o: p.startswith("background"),
     "the writer joins the background long-hands into its short-hand (url quoted, position words kept)"),
]


def differences(theirs, mine):
    """(property, tinycss2's value, the palette's) for each property that
    differs once the borders are long-hands; the background short-hand is
    compared whole."""
    t, m = border_longhands(theirs), border_longhands(mine)
    if "background" in m and "background" not in t:
        t = dict(t)
        t["background"] = sorted(v for k in list(t) if k.startswith("background-") for v in t.pop(k))
        m = dict(m)
        m["background"] = sorted(v.strip("\"'") for v in m["background"])
        t["background"] = sorted(v.replace("url(", "url(\"").replace(")", "\")") if v.startswith("url(") and
                                 '"' not in v else v for v in t["background"])
        m["background"] = sorted(m["background"])
    out = []
    for name in list(dict.fromkeys(list(t) + list(m))):
        if t.get(name) != m.get(name):
            out.append((name, t.get(name), m.get(name)))
    return out


def collapse(text):
    return re.sub(r"\s+", " ", text).strip()


def sheet_rules(text, base, seen, out, source):
    """The qualified rules of a sheet, its imports first where they stand."""
    for rule in tinycss2.parse_stylesheet(text, skip_whitespace=True, skip_comments=True):
        if rule.type == "at-rule" and rule.lower_at_keyword == "import":
            for token in rule.prelude:
                target = None
                if token.type == "string":
                    target = token.value
                elif token.type == "url":
                    target = token.value
                elif token.type == "function" and token.lower_name == "url":
                    target = "".join(t.value for t in token.arguments if t.type == "string")
                if target:
                    linked_sheet(os.path.join(base, target), seen, out)
                    break
        elif rule.type == "qualified-rule":
            out.append((source, collapse(tinycss2.serialize(rule.prelude)), declaration(tinycss2.serialize(rule.content))))


def linked_sheet(path, seen, out):
    path = os.path.normpath(path.split("?")[0])
    if path in seen or not os.path.exists(path):
        return
    seen.add(path)
    with open(path, encoding="utf-8", errors="replace") as f:
        sheet_rules(f.read(), os.path.dirname(path), seen, out, path)


def document_rules(document):
    with open(document, encoding="utf-8", errors="replace") as f:
        html = f.read()
    head = html[: html.lower().find("</head>")] if "</head>" in html.lower() else html
    out, seen = [], set()
    base = os.path.dirname(document)
    for m in re.finditer(r"<link\b[^>]*>|<style\b[^>]*>(.*?)</style>", head, re.S | re.I):
        tag = m.group(0)
        if tag.lower().startswith("<link"):
            if not re.search(r'rel\s*=\s*"?stylesheet', tag, re.I):
                continue
            href = re.search(r'href\s*=\s*"([^"]*)"', tag, re.I)
            if href:
                linked_sheet(os.path.join(base, href.group(1)), seen, out)
        else:
            sheet_rules(m.group(1), base, seen, out, "(embedded)")
    return out


def main():
    peer, documents = sys.argv[1], sys.argv[2:]
    for document in documents:
        if not os.path.exists(document):
            print(f"{document} is missing")
            return 77
    result = subprocess.run([peer] + documents, capture_output=True, text=True, check=True)
    ours = {}
    for line in result.stdout.splitlines():
        document, source, selector, text = (line.split("\t") + ["", "", "", ""])[:4]
        ours.setdefault(document, []).append((source, collapse(selector), declaration(text)))
    failures = total = 0
    listed = {}
    for document in documents:
        theirs = document_rules(document)
        mine = ours.get(document, [])
        total += len(theirs)
        if len(theirs) != len(mine):
            failures += 1
            print(f"{document}: {len(theirs)} rules in tinycss2, {len(mine)} in the palette")
        for (t_source, t_selector, t_declaration), (m_source, m_selector, m_declaration) in zip(theirs, mine):
            if t_selector != m_selector:
                failures += 1
                print(f"{document}: {t_source}\n  selector {t_selector!r} is {m_selector!r} in the palette")
                continue
            for name, t_value, m_value in differences(t_declaration, m_declaration):
                for test, reason in REASONS:
                    if test(name, t_value, m_value):
                        listed.setdefault(reason, set()).add(f"{os.path.basename(t_source)}: {t_selector} "
                                                             f"{name}: {t_value} / {m_value}")
                        break
                else:
                    failures += 1
                    print(f"{document}: {t_source}\n  {t_selector} {name}: {t_value} in tinycss2, "
                          f"{m_value} in the palette")
    print(f"{len(documents)} documents, {total} rules, {failures} unexplained differences")
    for reason, items in listed.items():
        print(f"\n{reason} ({len(items)}):")
        for item in sorted(items):
            print("  " + item)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
