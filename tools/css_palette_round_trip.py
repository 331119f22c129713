#!/usr/bin/env python3
"""Round trip of style sheets through the palette, checked with tinycss2.

Each sheet below (the loader's and writer's cases, and a larger generated
sheet of common rules, all without the at-rules the palette reads as plain
rules) is loaded, written back and loaded again by css_palette_peer, which
fails when the reloaded rules differ; the written text must then parse in
Python's tinycss2 without a parse error, at the top level or in any rule's
declaration list.
Usage: css_palette_round_trip.py path/to/css_palette_peer   (exit 77: tinycss2 missing)
"""
import os
import random
import subprocess
import sys
import tempfile

try:
    import tinycss2
except ImportError:
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system) \
            and not os.environ.get("CSS_ROUND_TRIP_REEXEC"):
        os.environ["CSS_ROUND_TRIP_REEXEC"] = "1"
        os.execv(system, [system] + sys.argv)
    print("python3-tinycss2 is not installed: skipped")
    sys.exit(77)

CASES = [
    "p { color: red }",
    "h1, h2 { color: red; margin-top: 2pt } p.note { font-weight: bold }",
    "/* one */ h1 /* two */ { /* three */ color: red }",
    "p { color: red } { margin-top: 2pt }",
    "@charset \"utf-8\"; @page { margin: 1in } p { color: red }",
    "@import url(missing.css); p { color: red }",
    "div > p + span em { text-align: center }",
    "p.a.b { padding-top: 3px } * { margin-left: 0 }",
    "a:hover { color: #102030 } p:lang(en) { font-style: italic }",
    "input[type=text] { width: 10em } a[rel~=x] { color: blue } p[lang|=en] { color: green }",
    "a[href] { text-decoration: underline } a[href][title] { color: navy }",
    "p { font: italic bold 12pt/1.5 'Times New Roman', serif }",
    "p { border: 1px solid red; background: white url(a.png) no-repeat }",
    "#main { color: red } .x { color: green } * p { color: blue }",
]


def generated_sheet():
    rnd = random.Random(11)
    elements = ["p", "div", "span", "h1", "h2", "table", "td", "tr", "ul", "li", "a", "em", "strong", "body"]
    classes = ["note", "lead", "x", "title", "box", "nav"]
    properties = [
        lambda: "color: " + rnd.choice(["red", "#102030", "navy", "rgb(1, 2, 3)"]),
        lambda: "margin-%s: %d%s" % (rnd.choice(["top", "left"]), rnd.randrange(40), rnd.choice(["px", "pt", "em"])),
        lambda: "padding: %dpx %dpx" % (rnd.randrange(9), rnd.randrange(9)),
        lambda: "font-weight: " + rnd.choice(["bold", "normal", "700"]),
        lambda: "text-align: " + rnd.choice(["left", "center", "right"]),
        lambda: "display: " + rnd.choice(["block", "none", "inline"]),
        lambda: "border-bottom: 1px dotted " + rnd.choice(["red", "#ccc"]),
        lambda: "width: %d%%" % rnd.randrange(100),
    ]
    rules = []
    for _ in range(400):
        selectors = []
        for _ in range(1 + rnd.randrange(3)):
            parts = [rnd.choice(elements) + (("." + rnd.choice(classes)) if rnd.random() < 0.4 else "")
                     for _ in range(1 + rnd.randrange(3))]
            selectors.append(rnd.choice([" ", " > ", " + "]).join(parts))
        body = "; ".join(rnd.choice(properties)() for _ in range(1 + rnd.randrange(5)))
        rules.append(", ".join(selectors) + " { " + body + " }")
    return "\n".join(rules)


def parse_errors(text):
    errors = []
    for rule in tinycss2.parse_stylesheet(text, skip_comments=True, skip_whitespace=True):
        if rule.type == "error":
            errors.append(rule.message)
        elif rule.type == "qualified-rule":
            for item in tinycss2.parse_declaration_list(rule.content, skip_comments=True, skip_whitespace=True):
                if item.type == "error":
                    errors.append(item.message)
    return errors


def main():
    peer = sys.argv[1]
    failures = 0
    sheets = CASES + [generated_sheet()]
    with tempfile.TemporaryDirectory() as folder:
        for number, sheet in enumerate(sheets):
            path = os.path.join(folder, "sheet%d.css" % number)
            with open(path, "w") as out:
                out.write(sheet)
            run = subprocess.run([peer, path], capture_output=True)
            written = run.stdout.decode("utf-8", "replace")
            if run.returncode != 0:
                failures += 1
                print("sheet %d: reload differs\n%s" % (number, run.stderr.decode()))
                continue
            errors = parse_errors(written)
            if errors:
                failures += 1
                print("sheet %d: tinycss2 reports %s in\n%s" % (number, errors, written))
    print("%d sheets round-tripped, %d failed" % (len(sheets) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
