#!/usr/bin/env python3
"""Compares the CSS value validator with css-tree over Bootstrap's style sheet.

Every declaration of bootstrap.css (Debian libjs-bootstrap5) is checked by
css-tree's lexer.matchDeclaration (Debian node-css-tree) and by our
validate_value under a style-sheet DTD (css_value_peer). Each distinct
accept/refuse disagreement is listed once with the rule of ours that
explains it; an unexplained one fails the check.
Usage: css_peer_check.py path/to/css_value_peer [sheet]   (exit 77: peers missing)
"""
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SHEET = "/usr/share/javascript/bootstrap5/css/bootstrap.css"
NODE_PATH = "/usr/share/nodejs"

# (who refused, test on property and value, reason). First match wins.
FUNCTIONS = re.compile(r"\b(calc|min|max|clamp|var|env|rgba?|hsla?)\(", re.I)
REASONS = [
    ("css-tree", lambda p, v, o: "var(" in v,
     "css-tree does not match values holding var(); we check the text as it stands"),
    ("css-tree", lambda p, v, o: o["rule"] == "no-rule",
     "no rule of ours for this property: its value is kept as text unchecked"),
    ("css-tree", lambda p, v, o: re.search(r"\bauto\b", v, re.I) is not None,
     "auto is accepted by every keyword list through the global fallback"),
    ("css-tree", lambda p, v, o: re.search(r"(^|\s)-?[0-9.]+(\s|$)", v) is not None,
     "unitless lengths are accepted in style sheets"),
    ("ours", lambda p, v, o: re.search(r"[0-9.](rem|vw|vh|vmin|vmax|ch)\b", v) is not None,
     "rem, vw, vh and ch are no units of the measure reader (mm % cm px em ex in pc pt fr deg grad rad hz khz ms s)"),
    ("ours", lambda p, v, o: re.search(r"\b(calc|min|max|clamp)\(", v, re.I) is not None,
     "no calc(), min(), max() or clamp(): a measure is one number with its unit"),
    ("ours", lambda p, v, o: "var(" in v,
     "var() is not resolved: the text is checked as a value and refused"),
    ("ours", lambda p, v, o: p in ("transition", "transition-property"),
     "transitions name one of eleven properties (all, background-color, border... width) and the "
     "shorthand reads one transition, not a comma list or none"),
    ("ours", lambda p, v, o: "data:" in v or "gradient(" in v,
     "one url() per image: gradients and image lists are refused, and css-tree writes data addresses back "
     "with escaped blanks that no longer end at the address's parenthesis"),
    ("ours", lambda p, v, o: p == "background" and v.split()[0] == "none",
     "none is no component of the background shorthand"),
    ("ours", lambda p, v, o: re.search(r"\b(sticky|start|end|break-word|max-content|min-content)\b", v) is not None,
     "a keyword outside the property's list (position, text-align, word-break and width keep older lists)"),
    ("ours", lambda p, v, o: "!important" in v and p in ("clip", "box-shadow", "text-shadow", "text-decoration"),
     "clip rectangles, shadow lists and text-decoration-line take no !important: their readers split the words"),
    ("ours", lambda p, v, o: re.search(r"[0-9]#", v) is not None,
     "css-tree's writer joins a length and a colour without a blank ('0#212529')"),
]


def run(argv):
    peer = argv[1]
    sheet = argv[2] if len(argv) > 2 else SHEET
    node = shutil.which("node") or shutil.which("nodejs")
    if not node or not os.path.isdir(os.path.join(NODE_PATH, "css-tree")) or not os.path.exists(sheet):
        print("node, css-tree or bootstrap.css is missing: skipped")
        return 77
    env = dict(os.environ, NODE_PATH=NODE_PATH)
    theirs = subprocess.run([node, os.path.join(HERE, "css_tree_declarations.js"), sheet], env=env,
                            capture_output=True, text=True, check=True).stdout
    ours = subprocess.run([peer], input=theirs, capture_output=True, text=True, check=True).stdout
    seen, listed, unexplained = set(), {}, []
    total = agree = 0
    for their_line, our_line in zip(theirs.splitlines(), ours.splitlines()):
        prop, value, verdict = their_line.split("\t")[:3]
        fields = our_line.split("\t")
        our = {"verdict": fields[2], "rule": fields[3], "stored": fields[4] if len(fields) > 4 else ""}
        total += 1
        if our["verdict"] == "unknown":
            our["verdict"] = "ok"  # unknown names are kept as text with their flag
        if (verdict == "ok") == (our["verdict"] == "ok"):
            agree += 1
            continue
        key = (prop, value)
        if key in seen:
            continue
        seen.add(key)
        refused_by = "css-tree" if verdict != "ok" else "ours"
        for who, test, reason in REASONS:
            if who == refused_by and test(prop, value, our):
                listed.setdefault(reason, []).append(f"{prop}: {value}" + (f"  [{our['stored']}]" if our["stored"] else ""))
                break
        else:
            unexplained.append(f"refused by {refused_by}: {prop}: {value}  [{our['stored']}]")
    print(f"{total} declarations, {agree} verdicts agree, {len(seen)} distinct disagreements")
    for reason, items in listed.items():
        print(f"\n{reason} ({len(items)}):")
        for item in items:
            print("  " + item)
    if unexplained:
        print(f"\nUNEXPLAINED ({len(unexplained)}):")
        for item in unexplained:
            print("  " + item)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
