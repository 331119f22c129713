#!/usr/bin/python3
"""Lays out the page layout's peer fixtures with weasyprint and records,
for each, the border box of every element box (x, y and width in twips,
15 to a CSS pixel) and the words of every line, so that the layout's peer
test compares with weasyprint without running Python.

The page is 600 px wide with no margins, the body has none either, and
every fixture names its Liberation face and size itself, so that both
layouts draw with the same font files. Boxes are listed in document order
of their elements (anonymous boxes left out); a table is its table box,
not the wrapper around it. HTML attributes such as CELLSPACING count, as
weasyprint reads them with presentational hints on.

Writes tests/data/page_layout/weasyprint_boxes.txt. Run it again after
Debian's weasyprint, fonts-liberation2 or the fixtures change; the test
reads the fixtures from the file, so they live here only.

Usage: /usr/bin/python3 tools/page_layout_peer/record_weasyprint_boxes.py
"""
import os
import sys

import weasyprint
from weasyprint import CSS, HTML
from weasyprint.formatting_structure import boxes

TWIPS_PER_PX = 15
PAGE_CSS = "@page { size: 600px 30000px; margin: 0 } html, body { margin: 0; padding: 0 }"

# Each fixture's style sheet gives every block and cell its face, size and
# line height itself, so that the layouts' rounding of the font's height
# ("normal") leaves the boxes' y alone (one fixture keeps "normal"), and so
# that the fixtures compare the boxes, not how properties are inherited.
def sheet(face, line_height="20px"):
    return (f"DIV, P, TABLE, TD, TH {{ font-family: '{face}'; font-size: 16px; "
            f"line-height: {line_height} }}")


SERIF = sheet("Liberation Serif")
SANS = sheet("Liberation Sans")
NORMAL = sheet("Liberation Serif", "normal")
PROSE = ("The compose object lays an HTML document out as CSS boxes in twips, "
         "with cached styles and measured fonts, blocks with margins and widths, "
         "and words broken into aligned lines of text.")

# (name, style sheet, body): every body is one DIV.
FIXTURES = [
    ("blocks", SERIF,
     '<DIV><DIV STYLE="margin: 0">first</DIV>'
     '<DIV STYLE="margin: 0">second</DIV><DIV STYLE="margin: 0">third</DIV></DIV>'),
    ("margins_borders_padding", SERIF,
     '<DIV><DIV STYLE="margin: 20px 40px; padding: 10px; border: 2px solid black">boxed</DIV>'
     '<DIV STYLE="margin: 0 0 0 30px; padding: 0 5px">after</DIV></DIV>'),
    ("percentage_widths", SERIF,
     '<DIV><DIV STYLE="width: 50%; margin: 0">half</DIV>'
     '<DIV STYLE="width: 25%; margin: 0 0 0 10%">quarter</DIV>'
     '<DIV STYLE="width: 80%; margin: 0; padding: 0 10%">padded</DIV></DIV>'),
    ("auto_centring", SERIF,
     '<DIV><DIV STYLE="width: 50%; margin: 0 auto">centred</DIV>'
     '<DIV STYLE="width: 50%; margin: 0 0 0 auto">right</DIV>'
     '<DIV STYLE="width: 300px; margin: 0 30px 0 auto">right with margin</DIV>'
     '<DIV STYLE="width: 200px; margin: 0 auto; border: 1px solid red">bordered</DIV></DIV>'),
    ("nested_blocks", SERIF,
     '<DIV><DIV STYLE="margin: 0 20px; padding: 10px">'
     '<DIV STYLE="width: 50%; margin: 0">inner half</DIV>'
     '<DIV STYLE="margin: 0 0 0 auto; width: 100px">inner right</DIV></DIV></DIV>'),
    ("fixed_width_table", SERIF,
     '<DIV><TABLE STYLE="width: 450px" CELLSPACING="0" CELLPADDING="0" BORDER="0">'
     '<TR><TD STYLE="width: 150px">left</TD><TD STYLE="width: 300px">right</TD></TR>'
     '<TR><TD>under</TD><TD>under right</TD></TR></TABLE></DIV>'),
    ("percentage_table", SERIF,
     '<DIV><TABLE STYLE="width: 100%" CELLSPACING="0" CELLPADDING="0" BORDER="0">'
     '<TR><TD STYLE="width: 25%">one</TD><TD STYLE="width: 75%">three quarters</TD></TR></TABLE>'
     '<TABLE STYLE="width: 60%" CELLSPACING="0" CELLPADDING="0" BORDER="0">'
     '<TR><TD STYLE="width: 50%">a</TD><TD STYLE="width: 30%">b</TD><TD STYLE="width: 20%">c</TD></TR></TABLE></DIV>'),
    ("spaced_table", SERIF,
     '<DIV><TABLE STYLE="width: 400px" CELLSPACING="4" CELLPADDING="6" BORDER="0">'
     '<TR><TD STYLE="width: 100px">left</TD><TD>rest of the row</TD></TR></TABLE>'
     '<DIV STYLE="margin: 0">below</DIV></DIV>'),
    ("paragraphs", SERIF,
     '<DIV><P STYLE="margin: 0 0 10px 0">one</P><P STYLE="margin: 0 0 10px 0">two</P>'
     '<P STYLE="margin: 0; padding-left: 5%">indented</P></DIV>'),
    ("auto_table", SERIF,
     '<DIV><TABLE CELLSPACING="0" CELLPADDING="0" BORDER="0">'
     '<TR><TD>short</TD><TD>a somewhat longer cell</TD></TR></TABLE></DIV>'),
    ("normal_line_height", NORMAL,
     '<DIV><DIV STYLE="margin: 0">first</DIV><DIV STYLE="margin: 0">second</DIV></DIV>'),
    ("serif_lines", SERIF,
     f'<DIV><DIV STYLE="width: 300px; margin: 0">{PROSE}</DIV></DIV>'),
    ("sans_lines", SANS,
     f'<DIV><DIV STYLE="width: 420px; margin: 0">{PROSE}</DIV></DIV>'),
    ("lines_with_inline_styles", SERIF,
     '<DIV><DIV STYLE="width: 360px; margin: 0">The <B>compose object</B> lays an <I>HTML document</I> '
     'out as <B>CSS boxes in twips</B>, with cached styles and <B><I>measured fonts</I></B>, blocks with '
     'margins and widths, and words broken into aligned lines of text.</DIV></DIV>'),
    ("nested_table", SERIF,
     '<DIV><TABLE STYLE="width: 500px" CELLSPACING="0" CELLPADDING="0" BORDER="0"><TR>'
     '<TD STYLE="width: 200px">outer</TD><TD STYLE="width: 300px">'
     '<TABLE STYLE="width: 100%" CELLSPACING="0" CELLPADDING="0" BORDER="0"><TR>'
     '<TD STYLE="width: 50%">in one</TD><TD STYLE="width: 50%">in two</TD></TR></TABLE>'
     '</TD></TR></TABLE></DIV>'),
    ("lines_in_a_margin_box", SANS,
     f'<DIV><DIV STYLE="margin: 0 100px 0 50px; padding: 0 10px">{PROSE}</DIV></DIV>'),
]


def line_words(box):
    """The words of one line box, in order."""
    texts = []

    def walk(b):
        if isinstance(b, boxes.TextBox):
            texts.append(b.text)
        for child in getattr(b, "children", []):
            walk(child)

    walk(box)
    return "".join(texts).split()


def is_recorded(box):
    if box.element_tag in ("html", "body") or type(box).__name__.startswith("Anon"):
        return False
    if isinstance(box, boxes.TableBox):
        return True
    if getattr(box, "is_table_wrapper", False):
        return False
    return isinstance(box, (boxes.BlockBox, boxes.TableRowBox, boxes.TableCellBox))


def walk_boxes(box, out):
    """Element boxes in document order with the lines they hold."""
    if is_recorded(box):
        lines = [line_words(c) for c in box.children if isinstance(c, boxes.LineBox)]
        out.append((box, lines))
    for child in getattr(box, "children", []):
        if isinstance(child, boxes.LineBox):
            continue
        walk_boxes(child, out)


def twips(px):
    return round(px * TWIPS_PER_PX)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "..", "tests", "data", "page_layout", "weasyprint_boxes.txt")
    lines = [
        f"# weasyprint {weasyprint.__version__} (Debian's weasyprint package), page 600 px wide without margins,",
        "# by tools/page_layout_peer/record_weasyprint_boxes.py. Per fixture: its HTML, then each element box",
        "# in document order (element, border x, border y, border width, in twips) and the words of each",
        "# of its lines.",
    ]
    for name, style, body in FIXTURES:
        html = f"<HTML><HEAD><STYLE>{style}</STYLE></HEAD><BODY>{body}</BODY></HTML>"
        document = HTML(string=html).render(stylesheets=[CSS(string=PAGE_CSS)], presentational_hints=True)
        found = []
        walk_boxes(document.pages[0]._page_box, found)
        lines.append(f"fixture {name}")
        lines.append(f"html {html}")
        for box, box_lines in found:
            lines.append(f"box {box.element_tag.upper()} {twips(box.border_box_x())} "
                         f"{twips(box.border_box_y())} {twips(box.border_width())}")
            for words in box_lines:
                lines.append("line " + " ".join(words))
        lines.append("end")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    print(f"fixtures written to {os.path.normpath(target)}")


if __name__ == "__main__":
    sys.exit(main())
