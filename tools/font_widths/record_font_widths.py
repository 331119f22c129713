#!/usr/bin/python3
"""Records the advance widths of the installed Liberation and DejaVu faces,
read with python3-fonttools, as the page layout's width tables should hold
them: twips on a 96-dpi screen, where a font of s tenths of a point is
round(2 * s / 15) pixels high and each advance is rounded to whole pixels
(15 twips each), as the window layer measures.

Writes tests/data/font_widths/fonttools_widths.tsv (one line per face, size,
page and character the face has a glyph for). Run it again after the
Debian packages fonts-liberation2 or fonts-dejavu-core change.

Where the older fonts-liberation is installed beside fonts-liberation2 (a
dependency of chromium-common), both hold a family of the same name and
style, and the toolkit may draw with either: a line then gives the older
file's width too when it differs, and the characters the older file lacks
(which the toolkit would take from a fallback face) are left out.
Combining marks are left out as well: the toolkit measures a lone mark
as no advance, whatever the face's table says.

Usage: /usr/bin/python3 tools/font_widths/record_font_widths.py
"""
import os
import sys
import unicodedata

from fontTools.ttLib import TTFont

LIBERATION = "/usr/share/fonts/truetype/liberation2"
OLDER_LIBERATION = "/usr/share/fonts/truetype/liberation"
DEJAVU = "/usr/share/fonts/truetype/dejavu"

# The family list a document asks for, weight, italic, and the file the
# window layer draws it with (its face table's twins, or the face itself).
FACES = [
    ("Times New Roman", 400, 0, f"{LIBERATION}/LiberationSerif-Regular.ttf"),
    ("serif", 700, 0, f"{LIBERATION}/LiberationSerif-Bold.ttf"),
    ("Arial", 400, 0, f"{LIBERATION}/LiberationSans-Regular.ttf"),
    ("sans-serif", 400, 1, f"{LIBERATION}/LiberationSans-Italic.ttf"),
    ("monospace", 400, 0, f"{LIBERATION}/LiberationMono-Regular.ttf"),
    ("DejaVu Sans", 400, 0, f"{DEJAVU}/DejaVuSans.ttf"),
    ("DejaVu Serif", 700, 0, f"{DEJAVU}/DejaVuSerif-Bold.ttf"),
    ("DejaVu Sans Mono", 400, 0, f"{DEJAVU}/DejaVuSansMono.ttf"),
]
SIZES = [75, 90, 120, 180]          # tenths of a point
PAGES = [0x0000, 0x0100, 0x0300, 0x0400]
# Page 0 is measured as Windows-1252 bytes; controls and the soft hyphen,
# which text drawing does not advance by, are left out.
SKIPPED = set(range(0, 0x20)) | {0x7F, 0xAD}


def code_point(page, low):
    if page == 0:
        if low in SKIPPED:
            return None
        try:
            return ord(bytes([low]).decode("cp1252"))
        except UnicodeDecodeError:
            return None
    return page + low


def pixel_twips(font, cp, ppem):
    """The advance of a character at a pixel size, in twips; None without a glyph."""
    cmap = font.getBestCmap()
    if cp not in cmap:
        return None
    advance = font["hmtx"].metrics[cmap[cp]][0]
    if advance == 0:
        return None
    return int(advance * ppem / font["head"].unitsPerEm + 0.5) * 15


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_path = os.path.join(root, "tests", "data", "font_widths", "fonttools_widths.tsv")
    lines = ["# family\tweight\titalic\tsize\tpage\tcode\ttwips[\ttwips in the older file]"]
    for family, weight, italic, path in FACES:
        font = TTFont(path)
        older_path = path.replace(LIBERATION, OLDER_LIBERATION)
        older = TTFont(older_path) if older_path != path and os.path.exists(older_path) else None
        for size in SIZES:
            ppem = int(2 * size / 15 + 0.5)
            for page in PAGES:
                for low in range(256):
                    cp = code_point(page, low)
                    if cp is None or unicodedata.category(chr(cp)) == "Mn":
                        continue
                    twips = pixel_twips(font, cp, ppem)
                    if twips is None:
                        continue
                    line = f"{family}\t{weight}\t{italic}\t{size}\t{page}\t{low}\t{twips}"
                    if older is not None:
                        older_twips = pixel_twips(older, cp, ppem)
                        if older_twips is None:
                            continue
                        if older_twips != twips:
                            line += f"\t{older_twips}"
                    lines.append(line)
    with open(out_path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")
    print(f"{len(lines) - 1} widths written to {out_path}")


if __name__ == "__main__":
    sys.exit(main())
