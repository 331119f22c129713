#!/usr/bin/python3
"""Writes FrameWork/Translate/pdf/pdf_font_tables.cpp: the metrics of the
standard 14 fonts, the glyph-name list and the StandardEncoding, MacRoman
and PDFDoc code tables the PDF reader builds in.

Sources:
- widths: the AFM files of Debian's fonts-urw-base35 (metric-compatible
  with the standard 14 fonts), /usr/share/fonts/type1/urw-base35;
- glyph values: the Adobe Glyph List of python3-fonttools (fontTools.agl);
- StandardEncoding and MacRoman: python3-fonttools (fontTools.encodings);
- PDFDocEncoding: the table of the PDF format, written out below.

Rules:
- Latin fonts: the 315 glyphs of the standard Latin character set, the 149
  of StandardEncoding in code order, then the unencoded ones in the order
  of the standard metrics files (LATIN_UNENCODED). A row holds the glyph's
  standard code (-1 when unencoded), its Unicode value and its width.
- Symbol and ZapfDingbats: every encoded glyph in code order, the value
  being its code; the apple glyph, which fonts-urw-base35 places at 128
  where the standard Symbol metrics have none, is left out (189 rows).
- Widths missing from fonts-urw-base35: MISSING_WIDTHS.
- Glyph values: the Adobe Glyph List's value, the lowest where it lists
  several; Delta is U+0394 (the Glyph List's Greek letter, where fontTools
  keeps only the increment sign U+2206).
- Code tables: for each code an encoding defines, the glyph's character
  as its Windows-1252 byte where Windows-1252 has it, else its Unicode
  value. MacRoman codes count as defined only when their glyph is one of
  StandardEncoding, WinAnsiEncoding or PDFDocEncoding (the PDF format's
  MacRoman table holds no mathematical or Apple glyphs); its nbspace is
  the PDF table's space.

Usage: tools/pdf_font_tables/make_pdf_font_tables.py > FrameWork/Translate/pdf/pdf_font_tables.cpp
"""
import os
import sys

from fontTools import agl
from fontTools.encodings.MacRoman import MacRoman
from fontTools.encodings.StandardEncoding import StandardEncoding

AFM_DIR = "/usr/share/fonts/type1/urw-base35"

FONTS = [
    ("Times-Roman", "NimbusRoman-Regular"), ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-Italic", "NimbusRoman-Italic"), ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Helvetica", "NimbusSans-Regular"), ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-Oblique", "NimbusSans-Italic"), ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Courier", "NimbusMonoPS-Regular"), ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"), ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
    ("Symbol", "StandardSymbolsPS"), ("ZapfDingbats", "D050000L"),
]

LATIN_UNENCODED = """
Idieresis eacute abreve uhungarumlaut ecaron Ydieresis divide Yacute Acircumflex aacute Ucircumflex
yacute scommaaccent ecircumflex Uring Udieresis aogonek Uacute uogonek Edieresis Dcroat commaaccent
copyright Emacron ccaron aring Ncommaaccent lacute agrave Tcommaaccent Cacute atilde Edotaccent scaron
scedilla iacute lozenge Rcaron Gcommaaccent ucircumflex acircumflex Amacron rcaron ccedilla Zdotaccent
Thorn Omacron Racute Sacute dcaron Umacron uring threesuperior Ograve Agrave Abreve multiply uacute
Tcaron partialdiff ydieresis Nacute icircumflex Ecircumflex adieresis edieresis cacute nacute umacron
Ncaron Iacute plusminus brokenbar registered Gbreve Idotaccent summation Egrave racute omacron Zacute
Zcaron greaterequal Eth Ccedilla lcommaaccent tcaron eogonek Uogonek Aacute Adieresis egrave zacute
iogonek Oacute oacute amacron sacute idieresis Ocircumflex Ugrave Delta thorn twosuperior Odieresis mu
igrave ohungarumlaut Eogonek dcroat threequarters Scedilla lcaron Kcommaaccent Lacute trademark
edotaccent Igrave Imacron Lcaron onehalf lessequal ocircumflex ntilde Uhungarumlaut Eacute emacron
gbreve onequarter Scaron Scommaaccent Ohungarumlaut degree ograve Ccaron ugrave radical Dcaron
rcommaaccent Ntilde otilde Rcommaaccent Lcommaaccent Atilde Aogonek Aring Otilde zdotaccent Ecaron
Iogonek kcommaaccent minus Icircumflex ncaron tcommaaccent logicalnot odieresis udieresis notequal
gcommaaccent eth zcaron ncommaaccent onesuperior imacron Euro
""".split()

# The PDF format's PDFDocEncoding: codes below 0x18 and 0x7F are undefined,
# 0x20-0x7E and 0xA1-0xFF (but 0xAD) are Latin-1, and these.
PDFDOC_SPECIAL = {
    0x18: "breve", 0x19: "caron", 0x1A: "circumflex", 0x1B: "dotaccent", 0x1C: "hungarumlaut",
    0x1D: "ogonek", 0x1E: "ring", 0x1F: "tilde", 0x80: "bullet", 0x81: "dagger", 0x82: "daggerdbl",
    0x83: "ellipsis", 0x84: "emdash", 0x85: "endash", 0x86: "florin", 0x87: "fraction",
    0x88: "guilsinglleft", 0x89: "guilsinglright", 0x8A: "minus", 0x8B: "perthousand",
    0x8C: "quotedblbase", 0x8D: "quotedblleft", 0x8E: "quotedblright", 0x8F: "quoteleft",
    0x90: "quoteright", 0x91: "quotesinglbase", 0x92: "trademark", 0x93: "fi", 0x94: "fl",
    0x95: "Lslash", 0x96: "OE", 0x97: "Scaron", 0x98: "Ydieresis", 0x99: "Zcaron", 0x9A: "dotlessi",
    0x9B: "lslash", 0x9C: "oe", 0x9D: "scaron", 0x9E: "zcaron", 0xA0: "Euro",
}

GLYPH_OVERRIDES = {"Delta": 0x0394}

# fonts-urw-base35 has no commaaccent glyph: the standard metrics give it
# 250 (600 in the monospaced Courier fonts).
MISSING_WIDTHS = {"commaaccent": (250, 600)}


def unicode_of(name):
    if name in GLYPH_OVERRIDES:
        return GLYPH_OVERRIDES[name]
    values = agl.LEGACY_AGL2UV.get(name)
    if not values:
        sys.exit("no Glyph List value for " + name)
    return min(values)


def ansi_or_unicode(value):
    try:
        return chr(value).encode("cp1252")[0]
    except UnicodeEncodeError:
        return value


def read_afm(name):
    rows = []
    with open(os.path.join(AFM_DIR, name + ".afm"), encoding="latin-1") as f:
        for line in f:
            if not line.startswith("C "):
                continue
            fields = dict(part.strip().split(" ", 1) for part in line.split(";") if part.strip())
            rows.append((int(fields["C"]), int(float(fields["WX"])), fields["N"]))
    return rows


def latin_glyph_of(value, latin_names):
    for name in latin_names:
        if unicode_of(name) == value:
            return name
    return None


def pdfdoc_names(latin_names):
    names = {}
    for code in range(0x20, 0x7F):
        names[code] = StandardEncoding[code] if code not in (0x27, 0x60) else ("quotesingle", "grave")[code == 0x60]
    for code in range(0xA1, 0x100):
        if code != 0xAD:
            names[code] = latin_glyph_of(code, latin_names)
    names.update(PDFDOC_SPECIAL)
    return names


def winansi_names(latin_names):
    names = {0xA0: "space", 0xAD: "hyphen"}
    for code in range(0x20, 0x100):
        try:
            ch = bytes([code]).decode("cp1252")
        except UnicodeDecodeError:
            continue
        names.setdefault(code, latin_glyph_of(ord(ch), latin_names))
    return names


def code_table(names):
    table = list(range(256))
    for code, glyph in names.items():
        if glyph and glyph != ".notdef":
            table[code] = ansi_or_unicode(unicode_of(glyph))
    return table


def main():
    latin = [(code, name) for code, name in enumerate(StandardEncoding) if name != ".notdef"]
    latin_names = [name for _, name in latin] + LATIN_UNENCODED
    assert len(latin) == 149 and len(latin_names) == 315 and len(set(latin_names)) == 315
    code_of = dict((name, code) for code, name in latin)

    out = []
    w = out.append
    w("// Generated by tools/pdf_font_tables/make_pdf_font_tables.py from the AFM")
    w("// files of fonts-urw-base35 and the glyph list and encodings of")
    w("// python3-fonttools; do not edit.")
    w('#include "FrameWork/Translate/pdf/pdf_font_tables.h"')
    w("")
    tables_seen = {}
    table_names = []
    for index, (std_name, urw) in enumerate(FONTS):
        rows = read_afm(urw)
        table = []
        if index < 12:
            widths = dict((name, width) for _, width, name in rows)
            for name, (proportional, mono) in MISSING_WIDTHS.items():
                widths.setdefault(name, mono if 8 <= index < 12 else proportional)
            for name in latin_names:
                if name not in widths:
                    sys.exit("%s lacks %s" % (urw, name))
                table.append((code_of.get(name, -1), unicode_of(name), widths[name]))
        else:
            for code, width, name in rows:
                if code >= 0 and name != "apple":
                    table.append((code, code, width))
        expected = {12: 189, 13: 202}.get(index, 315)
        assert len(table) == expected, (std_name, len(table))
        # Fonts of the same metrics (an oblique and its upright, the
        # Courier fonts) share one table.
        if tuple(table) in tables_seen:
            table_names.append(tables_seen[tuple(table)])
            continue
        tables_seen[tuple(table)] = "metrics_%d" % index
        table_names.append("metrics_%d" % index)
        w("// %s (%s): %d rows." % (std_name, urw, len(table)))
        w("static const pdf_base14_row_s metrics_%d[] = {" % index)
        for i in range(0, len(table), 6):
            w("    " + " ".join("{%d, 0x%04X, %d}," % row for row in table[i:i + 6]))
        w("    {-1, 0xFFFF, 0}};")
        w("")
    w("const pdf_base14_font_s pdf_base14_fonts[15] = {")
    for index, (std_name, _) in enumerate(FONTS):
        w('    {"%s", %s},' % (std_name, table_names[index]))
    w('    {"", nullptr}};')
    w("")
    w("// The glyph names of the Latin fonts with their character values.")
    w("const gtm_s_entry_s pdf_glyph_names[316] = {")
    for i in range(0, 315, 5):
        w("    " + " ".join('{"%s", 0x%04X},' % (n, unicode_of(n)) for n in latin_names[i:i + 5]))
    w('    {"", 0}};')
    w("")
    mac = {}
    allowed = set(StandardEncoding) | set(winansi_names(latin_names).values()) | set(pdfdoc_names(latin_names).values())
    for code, glyph in enumerate(MacRoman):
        glyph = "space" if glyph == "nbspace" else glyph
        if glyph in allowed and glyph != ".notdef":
            mac[code] = glyph
    tables = [("pdf_encoding_standard", dict(enumerate(StandardEncoding))),
              ("pdf_encoding_macroman", mac), ("pdf_encoding_pdfdoc", pdfdoc_names(latin_names))]
    for name, names in tables:
        table = code_table(names)
        differ = sum(1 for c in range(256) if table[c] != c)
        w("// %d codes differ from their own value." % differ)
        w("const uint16_t %s[256] = {" % name)
        for i in range(0, 256, 12):
            w("    " + " ".join("0x%04X," % v for v in table[i:i + 12]))
        w("};")
        w("")
    sys.stdout.write("\n".join(out))


main()
