#!/usr/bin/python3
"""Checks the style palette against tinycss2 over HTML documents.

For each document, the rules of its style blocks and linked style sheets
(followed through @import) as tinycss2's parse_stylesheet reads them, in
document order, must be the palette's rules (css_palette_manager_peer): the same
selectors (white space collapsed) and the same declarations, compared as
css_pages_peer_check.py compares them (the writer's short-hands undone).
Rules inside @media and other at-rules are left out on both sides: the
palette keeps them with their media, tinycss2 as blocks of the at-rule.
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
    from css_pages_peer_check import parsed
except ImportError:
    print("python3-tinycss2 is not installed")
    sys.exit(77)


def declaration(text):
    """The declaration compared: a background of one colour is written as
    background-color."""
    out = parsed(text)
    if list(out.get("background", [None, None])[1:]) == [] and "background" in out:
        out["background-color"] = out.pop("background")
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
    for document in documents:
        theirs = document_rules(document)
        mine = ours.get(document, [])
        total += len(theirs)
        if len(theirs) != len(mine):
            failures += 1
            print(f"{document}: {len(theirs)} rules in tinycss2, {len(mine)} in the palette")
        for (t_source, t_selector, t_declaration), (m_source, m_selector, m_declaration) in zip(theirs, mine):
            if t_selector != m_selector or t_declaration != m_declaration:
                failures += 1
                if failures <= 10:
                    print(f"{document}: {t_source}\n  {t_selector} {t_declaration}\n  {m_selector} {m_declaration}")
    print(f"{len(documents)} documents, {total} rules, {failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
