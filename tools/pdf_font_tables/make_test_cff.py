#!/usr/bin/env python3
"""Writes tests/data/cff/cadrel_test.cff: a bare CFF program for the tests
of the CFF-to-OpenType converter, drawn with python3-fonttools.

Six glyphs with distinct advances: .notdef (500), space (250), A (600, a
triangle), B (700, a box), ring.alt (450, a name of the font's own) and
uni20AC (550, a "uniXXXX" name of its own). Family "Cadrel Test", weight
"Bold", italic angle -12.

Usage: tools/pdf_font_tables/make_test_cff.py [repository root]
"""
import io
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib import TTFont

GLYPHS = [(".notdef", 500), ("space", 250), ("A", 600), ("B", 700), ("ring.alt", 450), ("uni20AC", 550)]


def draw(name, width):
    pen = T2CharStringPen(width, None)
    if name == "A":
        pen.moveTo((20, 0)); pen.lineTo((300, 700)); pen.lineTo((580, 0)); pen.closePath()
    elif name == "B":
        pen.moveTo((50, 0)); pen.lineTo((50, 700)); pen.lineTo((650, 700)); pen.lineTo((650, 0)); pen.closePath()
    elif name != "space":
        pen.moveTo((40, 0)); pen.lineTo((40, 500)); pen.lineTo((width - 40, 500)); pen.lineTo((width - 40, 0))
        pen.closePath()
    return pen.getCharString()


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    builder = FontBuilder(1000, isTTF=False)
    builder.setupGlyphOrder([g for g, _ in GLYPHS])
    builder.setupCharacterMap({0x20: "space", 0x41: "A", 0x42: "B"})
    charstrings = {g: draw(g, w) for g, w in GLYPHS}
    builder.setupCFF("ABCDEF+CadrelTest-Bold", {"FamilyName": "Cadrel Test", "Weight": "Bold", "ItalicAngle": -12},
                     charstrings, {})
    builder.setupHorizontalMetrics({g: (w, 0) for g, w in GLYPHS})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Cadrel Test", "styleName": "Bold"})
    builder.setupOS2()
    builder.setupPost()
    data = io.BytesIO()
    builder.save(data)
    font = TTFont(io.BytesIO(data.getvalue()))
    with open(os.path.join(root, "tests", "data", "cff", "cadrel_test.cff"), "wb") as f:
        f.write(font.getTableData("CFF "))


if __name__ == "__main__":
    main()
