#!/usr/bin/env python3
"""The editing library's three symbol sets, made from public standards.

Each set is a run of string-table entries: three header strings ("DisplayFont:",
"Charset:", "Description:") and one string per symbol with six fields
separated by " | ": the code ("0x" and four hex digits), the HTML 4 entity
(or empty), the groups, the character (its Windows-1252 byte, or "0x" and its
code when it has none or would not read back as a field), the Alt key ("Alt+0"
and the Windows-1252 code, or empty) and the description (the Unicode name).

- 1500 "ISO-8859 Only": "&amp;", "&lt;", "&gt;" and U+00A0 to U+00FF.
- 1700 "Symbol": the positions 0x20-0x7E, 0xA0-0xEF and 0xF1-0xFE of the
  Symbol font; each glyph's name from the StandardSymbolsPS AFM of
  fonts-urw-base35, mapped to Unicode by the Adobe Glyph List of fontTools
  (the extension pieces, which the list leaves out, by the table below); the
  description is the name of that character.
- 2000 "General Unicode Set": the ranges of GENERAL_RANGES, 1165 symbols.

Sources: Python's unicodedata (names), html.entities.codepoint2name (the
HTML 4 entities), the cp1252 codec (Alt keys), the AFM above and
fontTools.agl.

  symbol_sets.py generate OUT.cpp     writes the table source
  symbol_sets.py check PEER           compares what the library answers
                                      (PEER prints "id<TAB>text" lines)
"""
import html.entities
import re
import subprocess
import sys
import unicodedata

AFM = "/usr/share/fonts/type1/urw-base35/StandardSymbolsPS.afm"

# Glyphs of the Symbol font that the Adobe Glyph List for New Fonts leaves
# out (they sit in Adobe's corporate use area): the sans and serif forms of
# the marks are those marks; the bracket pieces are the Miscellaneous
# Technical pieces; the radical extender has no character of its own.
EXTRA_GLYPHS = {
    "radicalex": (0xF8E5, "RADICAL EXTENDER"),
    "arrowvertex": (0x23D0, None), "arrowhorizex": (0x23AF, None),
    "registerserif": (0x00AE, None), "copyrightserif": (0x00A9, None), "trademarkserif": (0x2122, None),
    "registersans": (0x00AE, None), "copyrightsans": (0x00A9, None), "trademarksans": (0x2122, None),
    "parenlefttp": (0x239B, None), "parenleftex": (0x239C, None), "parenleftbt": (0x239D, None),
    "bracketlefttp": (0x23A1, None), "bracketleftex": (0x23A2, None), "bracketleftbt": (0x23A3, None),
    "bracelefttp": (0x23A7, None), "braceleftmid": (0x23A8, None), "braceleftbt": (0x23A9, None),
    "braceex": (0x23AA, None), "integralex": (0x23AE, None),
    "parenrighttp": (0x239E, None), "parenrightex": (0x239F, None), "parenrightbt": (0x23A0, None),
    "bracketrighttp": (0x23A4, None), "bracketrightex": (0x23A5, None), "bracketrightbt": (0x23A6, None),
    "bracerighttp": (0x23AB, None), "bracerightmid": (0x23AC, None), "bracerightbt": (0x23AD, None),
}


def spans(*pairs):
    out = []
    for first, last in pairs:
        out.extend(range(first, last + 1))
    return out


# The Unicode set: (group, code points) in the order shown. A code point
# already shown earlier is not shown again; unnamed ones are skipped.
GENERAL_RANGES = [
    ("ASCII", spans((0x20, 0x7E))),
    ("ANSI", [ord(bytes([b]).decode("cp1252", "ignore") or "\0") for b in range(0x80, 0xA0)]),
    ("Latin", spans((0xA0, 0xFF), (0x100, 0x17F))),
    ("Latin", [0x192, 0x1A0, 0x1A1, 0x1AF, 0x1B0] + spans((0x1CD, 0x1DC), (0x1FA, 0x1FF), (0x218, 0x21B))),
    ("Diacritical", [0x2C6, 0x2C7] + spans((0x2D8, 0x2DD), (0x300, 0x30F))),
    ("Greek", spans((0x391, 0x3A9), (0x3B1, 0x3C9)) + [0x3D1, 0x3D2, 0x3D6]),
    ("Cyrillic", spans((0x401, 0x40C), (0x40E, 0x44F), (0x451, 0x45C), (0x45E, 0x45F))),
    ("Typographical", spans((0x2002, 0x2003), (0x2009, 0x200F), (0x2010, 0x2027), (0x2030, 0x203E)) + [0x2044]),
    ("Currency", spans((0x20A0, 0x20BF))),
    ("Symbols", spans((0x2100, 0x213A))),
    ("Mathematical", spans((0x2153, 0x215F), (0x2160, 0x216B), (0x2170, 0x217B))),
    ("Mathematical", spans((0x2190, 0x2199), (0x21D0, 0x21D5)) + [0x21B5]),
    ("Mathematical", spans((0x2200, 0x22FF))),
    ("Symbols", [0x2302, 0x2308, 0x2309, 0x230A, 0x230B, 0x2310, 0x2320, 0x2321, 0x2329, 0x232A]),
    ("Drawing", [0x2500, 0x2502, 0x250C, 0x2510, 0x2514, 0x2518, 0x251C, 0x2524, 0x252C, 0x2534, 0x253C]
     + spans((0x2550, 0x256C)) + [0x2580, 0x2584, 0x2588, 0x258C, 0x2590, 0x2591, 0x2592, 0x2593]),
    ("Symbols", [0x25A0, 0x25A1, 0x25AA, 0x25AB, 0x25AC, 0x25B2, 0x25BA, 0x25BC, 0x25C4, 0x25CA, 0x25CB, 0x25CF,
                 0x25D8, 0x25D9, 0x25E6]),
    ("Symbols", spans((0x2610, 0x2612), (0x263A, 0x263C)) + [0x2640, 0x2642, 0x2660, 0x2663, 0x2665, 0x2666,
                                                               0x266A, 0x266B]),
    ("Hebrew", spans((0xFB1D, 0xFB4F))),
    ("Arabic", spans((0xFE70, 0xFEFC))),
]
GENERAL_COUNT = 1165

ENTITIES = html.entities.codepoint2name


def cp1252_byte(code):
    try:
        encoded = chr(code).encode("cp1252")
    except UnicodeEncodeError:
        return None
    return encoded[0] if len(encoded) == 1 else None


def entity_of(code):
    return "&%s;" % ENTITIES[code] if code in ENTITIES else ""


def alt_key_of(code):
    byte = cp1252_byte(code)
    return "Alt+0%03d" % byte if byte is not None and byte >= 0x20 else ""


def character_field(code):
    """The character as the picker reads it back: its byte, else its code."""
    byte = cp1252_byte(code)
    if byte is None or byte in (0x20, 0x7C, 0xA0, 0xAD) or unicodedata.combining(chr(code)):
        return "0x%04X" % code
    return bytes([byte])


def row(code, entity, groups, character, alt_key, description):
    def text(field):
        return field if isinstance(field, bytes) else field.encode("ascii")
    return b" | ".join([text("0x%04X" % code), text(entity), text(groups), text(character), text(alt_key),
                        text(description)])


def iso_set():
    rows = []
    for code in [0x26, 0x3C, 0x3E] + list(range(0xA0, 0x100)):
        rows.append(row(code, entity_of(code), "ISO-8859-1", character_field(code), alt_key_of(code),
                        unicodedata.name(chr(code))))
    return [b"DisplayFont: Default", b"Charset: ISO-8859", b"Description: ISO-8859 Only"] + rows


def symbol_glyphs():
    """Position -> (glyph name, code point, description) of the Symbol font."""
    from fontTools import agl
    wanted = set(range(0x20, 0x7F)) | set(range(0xA0, 0xF0)) | set(range(0xF1, 0xFF))
    out = {}
    for line in open(AFM, encoding="latin-1"):
        match = re.match(r"C (\d+) ; WX \d+ ; N (\S+) ;", line)
        if not match or int(match.group(1)) not in wanted:
            continue
        position, name = int(match.group(1)), match.group(2)
        if name in agl.AGL2UV:
            code, description = agl.AGL2UV[name], None
        else:
            code, description = EXTRA_GLYPHS[name]
        out[position] = (name, code, description or unicodedata.name(chr(code)))
    return out


def symbol_set():
    rows = []
    for position, (_, _, description) in sorted(symbol_glyphs().items()):
        rows.append(row(position, "", "Symbols", "0x%04X" % position, "", description))
    return [b"DisplayFont: Symbol", b"Charset: Symbol", b"Description: Symbol"] + rows


def general_codes():
    seen = {}
    for group, codes in GENERAL_RANGES:
        for code in codes:
            if code == 0 or code in seen or not unicodedata.name(chr(code), ""):
                continue
            seen[code] = group
            if len(seen) == GENERAL_COUNT:
                return seen
    raise SystemExit("the ranges hold fewer than %d symbols" % GENERAL_COUNT)


def general_set():
    rows = []
    for code, group in general_codes().items():
        groups = group + (",SGML/HTML" if code in ENTITIES else "")
        rows.append(row(code, entity_of(code), groups, character_field(code), alt_key_of(code),
                        unicodedata.name(chr(code))))
    return [b"DisplayFont: Unicode", b"Charset: Unicode", b"Description: General Unicode Set"] + rows


GROUP_LISTS = {
    1200: ["ISO-8859-1"],
    1205: ["Symbols"],
    1210: ["All", "ASCII", "ANSI", "Currency", "Diacritical", "Drawing", "SGML/HTML", "Mathematical", "Symbols",
           "Typographical", "Arabic", "Cyrillic", "Greek", "Hebrew", "Latin"],
}
SETS = {1500: (iso_set, 99), 1700: (symbol_set, 189), 2000: (general_set, 1165)}


def c_string(text):
    out = []
    for byte in text:
        if byte in (0x22, 0x5C):
            out.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F and byte != 0x3F:  # "?" kept out of trigraphs
            out.append(chr(byte))
        else:
            out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def generate(path):
    entries = []
    for first, names in GROUP_LISTS.items():
        entries += [(first + i, name.encode("ascii")) for i, name in enumerate(names)]
    for first, (make, count) in SETS.items():
        strings = make()
        assert len(strings) == count + 3, (first, len(strings) - 3)
        entries += [(first + i, s) for i, s in enumerate(strings)]
    entries.sort()
    with open(path, "w", encoding="ascii") as out:
        out.write("// The symbol sets of the symbol picker and the group lists of the symbol\n"
                  "// dialog, a string table of their own. Generated by tools/symbol_sets.py from\n"
                  "// Unicode names, the HTML 4 entities, Windows-1252 and the Symbol font's\n"
                  "// glyph names; do not edit.\n"
                  "#include \"FrameWork/Editing/insert/symbol_sets_table.h\"\n\n"
                  "#include \"FrameWork/Support/core/string_table.h\"\n\n"
                  "namespace {\n\nconst support::string_table_entry symbol_sets[] = {\n")
        for number, text in entries:
            out.write("    {%d, %s},\n" % (number, c_string(text)))
        out.write("};\n\n}  // namespace\n\n"
                  "const char* symbol_sets_string(int id) { return support::find_table_string(symbol_sets, id); }\n")


def check(peer):
    answered = {}
    for line in subprocess.run([peer], check=True, capture_output=True).stdout.split(b"\n"):
        if b"\t" in line:
            number, text = line.split(b"\t", 1)
            answered[int(number)] = text
    failures = []
    glyphs = symbol_glyphs()
    for first, (_, count) in SETS.items():
        rows = []
        for number in range(first + 3, first + 3 + count + 1):
            if number in answered:
                rows.append((number, answered[number]))
        if len(rows) != count or first + 3 + count in answered:
            failures.append("set %d holds %d symbols, not %d" % (first, len(rows), count))
        for number, text in rows:
            fields = [f.strip() for f in text.split(b" | ")]
            if len(fields) != 6:
                failures.append("%d: %d fields" % (number, len(fields)))
                continue
            code = int(fields[0], 16)
            entity, character, alt_key, description = (fields[1].decode(), fields[3], fields[4].decode(),
                                                        fields[5].decode())
            if first == 1700:
                _, mapped, wanted = glyphs[code]
                if character != b"0x%04X" % code or entity or alt_key:
                    failures.append("%d: Symbol position 0x%02X fields %r" % (number, code, fields))
            else:
                mapped, wanted = code, unicodedata.name(chr(code))
                if entity != entity_of(code):
                    failures.append("%d: U+%04X entity %r, HTML 4 has %r" % (number, code, entity, entity_of(code)))
                byte = cp1252_byte(code)
                wanted_key = "Alt+0%03d" % byte if byte is not None and byte >= 0x20 else ""
                if alt_key != wanted_key:
                    failures.append("%d: U+%04X Alt key %r, Windows-1252 gives %r" % (number, code, alt_key,
                                                                                     wanted_key))
                shown = (bytes(character).decode("cp1252") if not character.startswith(b"0x")
                         else chr(int(character, 16)))
                if shown != chr(code):
                    failures.append("%d: U+%04X shows %r" % (number, code, shown))
            if description != wanted:
                failures.append("%d: code 0x%04X (U+%04X) described %r, not %r" % (number, code, mapped,
                                                                                   description, wanted))
    for failure in failures[:40]:
        print(failure)
    print("%d symbols checked, %d differ" % (sum(c for _, c in SETS.values()), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "generate":
        generate(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    else:
        sys.exit(__doc__)
