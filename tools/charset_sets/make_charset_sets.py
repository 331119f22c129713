#!/usr/bin/python3
"""Writes the built-in character-set table sets of the font library.

The sets are authored from public character standards:
  - the 8-bit sets (Windows-1252, Macintosh Roman, Windows-1253) from the
    code pages as iconv holds them (CP1252, MACINTOSH, CP1253; the CTest
    check compares the built sets with iconv again);
  - the Symbol font from Perl Encode's "symbol" table;
  - the Webdings and Wingdings 1 to 3 fonts from the public Unicode mappings
    of the npm package dingbat-to-unicode (1.0.2, BSD licence; installed
    globally by tools/install-deps.sh): a code point above U+FFFF, which a
    16-bit target cannot hold, becomes "?" with the character's name in
    brackets as its text (class P); the triangle-headed arrows U+2B60 to
    U+2B69, which few fonts draw, become the plain arrows U+2190 to U+2199
    (class A) named by their compass direction; bytes the mapping leaves
    out are "Not Defined";
  - the descriptions from the Unicode character database (UnicodeData.txt of
    Debian's unicode-data), in title case;
  - the "UNICODE to ANSI" and "UNICODE to ASCII" replacement texts from
    python3-unidecode.

Usage: tools/charset_sets/make_charset_sets.py > FrameWork/Font/charset/charset_sets.cpp
Needs /usr/bin/python3 with python3-unidecode, iconv, perl, unicode-data,
node and the npm package dingbat-to-unicode.
"""
import json
import subprocess
import sys

from unidecode import unidecode

UNICODE_DATA = "/usr/share/unicode/UnicodeData.txt"


def load_names():
    names = {}
    with open(UNICODE_DATA, encoding="ascii") as f:
        for line in f:
            fields = line.split(";")
            code, name = int(fields[0], 16), fields[1]
            if name.startswith("<"):
                # Controls keep their old name in field 10; ranges have none.
                name = fields[10] if fields[10] else ""
            names[code] = name
    return names


NAMES = load_names()


def description(code):
    name = NAMES.get(code, "")
    return " ".join(word.capitalize() for word in name.split())


def field(text):
    """A field between separators: a "|" inside is doubled, and an empty field
    or one that starts or ends with "|" is padded with spaces (the reader
    trims them), since "||" next to a separator reads as a literal "|"."""
    if not text:
        return " "
    escaped = text.replace("|", "||")
    return f" {escaped} " if text[0] == "|" or text[-1] == "|" else escaped


def line(source, target, text, klass, desc):
    return f"0x{source:02X}|0x{target:04X}|{field(text)}|{klass}|{desc}"


def header(set_name, font_name, charset, quality):
    return [f"Set Name: {set_name}", f"Font Name: {font_name}", f"Character Set: {charset}",
            f"Default Quality: {quality}"]


def iconv_codes(code_page, first, last):
    """The code point of every byte of the range in iconv's table, or None."""
    data = b"".join(bytes([byte]) + b"\n" for byte in range(first, last + 1))
    out = subprocess.run(["iconv", "-c", "-f", code_page, "-t", "UTF-8"], input=data, capture_output=True).stdout
    codes = [ord(text) if text else None for text in out.decode("utf-8").split("\n")[:-1]]
    if len(codes) != last - first + 1:
        raise ValueError(f"iconv {code_page} gave {len(codes)} lines")
    return codes


def eight_bit_set(code_page, first, last, keep_undefined):
    lines = []
    for byte, code in zip(range(first, last + 1), iconv_codes(code_page, first, last)):
        if code is None:
            if keep_undefined:
                lines.append(line(byte, 0x3F, "", "N", "Not Defined"))
            continue
        lines.append(line(byte, code, "", "E", description(code)))
    return lines


def symbol_set():
    script = ('use Encode; for $b (0x20..0xFE) { $s = Encode::decode("symbol", chr($b), Encode::FB_DEFAULT);'
              ' printf("%d %d\\n", $b, ord($s)); }')
    out = subprocess.run(["perl", "-e", script], check=True, capture_output=True, text=True).stdout
    lines = []
    for row in out.split("\n"):
        if not row:
            continue
        byte, code = (int(v) for v in row.split())
        if code == 0xFFFD or (code == byte and 0x7F <= byte < 0xA0):
            continue
        lines.append(line(byte, code, "", "E", description(code)))
    return lines


def dingbat_mappings():
    """Every font's byte to code point map from dingbat-to-unicode."""
    root = subprocess.run(["npm", "root", "-g"], check=True, capture_output=True, text=True).stdout.strip()
    script = ('const d = require(process.argv[1] + "/dingbat-to-unicode/dist/dingbats.js").default;'
              ' console.log(JSON.stringify(d));')
    out = subprocess.run(["node", "-e", script, root], check=True, capture_output=True, text=True).stdout
    return {font: {int(byte): code for byte, code in table.items()} for font, table in json.loads(out).items()}


# The triangle-headed arrows and the plain arrows in the same order, named
# by the compass direction they point to.
PLAIN_ARROWS = {0x2B60 + step: (0x2190 + step, "Arrow " + direction) for step, direction in enumerate(
    ["West", "North", "East", "South", "West East", "North South", "Northwest", "Northeast", "Southeast",
     "Southwest"])}


def dingbat_set(mapping, last):
    lines = []
    for byte in range(0x20, last + 1):
        code = mapping.get(byte)
        if code is None:
            lines.append(line(byte, 0x3F, "", "N", "Not Defined"))
        elif code in PLAIN_ARROWS:
            target, name = PLAIN_ARROWS[code]
            lines.append(line(byte, target, "", "A", name))
        elif code > 0xFFFF:
            name = NAMES.get(code, "").lower()
            text = f"({name[:21]})" if name else ""
            lines.append(line(byte, 0x3F, text, "P", description(code)))
        else:
            lines.append(line(byte, code, "", "E", description(code)))
    return lines


# The Unicode ranges whose characters the "UNICODE to" sets spell in plain
# letters: Latin, IPA, Greek, basic Cyrillic, Latin extended additional,
# punctuation, letter-like and number forms, arrows, mathematical operators,
# box drawing and geometric shapes, the Latin
# ligatures and the full-width forms. Scripts that unidecode only transliterates by sound stay out.
UNICODE_RANGES = [(0x00A0, 0x03FF), (0x0400, 0x045F), (0x1E00, 0x1EFF), (0x2000, 0x22FF),
                  (0x2500, 0x25FF), (0xFB00, 0xFB06), (0xFF01, 0xFF5E)]


def printable(text):
    return all(0x20 <= ord(c) < 0x7F for c in text)


def unicode_set(target):
    """Lines of "UNICODE to ANSI" (target "ansi") or "UNICODE to ASCII"."""
    lines = []
    for code in range(0x20, 0x7F):
        lines.append(line(code, code, "", "E", description(code)))
    # C1 controls in UTF-16 text are nearly always Windows-1252 bytes
    # widened without translation: they are read as those characters.
    for code in range(0x80, 0xA0):
        try:
            meant = ord(bytes([code]).decode("cp1252"))
        except UnicodeDecodeError:
            continue
        if target == "ansi":
            lines.append(line(code, code, "", "A", description(meant)))
        else:
            text = "(euro)" if meant == 0x20AC else unidecode(chr(meant)).strip()
            if text and printable(text):
                lines.append(ascii_line(code, text, description(meant)))
    for first, last in UNICODE_RANGES:
        for code in range(first, last + 1):
            if code not in NAMES or not NAMES[code]:
                continue
            if target == "ansi":
                try:
                    byte = chr(code).encode("cp1252")[0]
                    lines.append(line(code, byte, "", "E", description(code)))
                    continue
                except UnicodeEncodeError:
                    pass
            text = unidecode(chr(code))
            if not text or not printable(text) or "[?]" in text:
                continue
            lines.append(ascii_line(code, text, description(code)))
    return lines


def ascii_line(code, text, desc):
    stripped = text.strip()
    if len(stripped) == 1:
        return line(code, ord(stripped), "", "A", desc)
    if not stripped:
        return line(code, 0x20, "", "A", desc)
    return line(code, 0, stripped[:23], "A", desc)


DINGBATS = dingbat_mappings()

SETS = [
    (10100, header("ANSI to UNICODE", "ANSI_to_UNICODE", 0, "E"), eight_bit_set("CP1252", 0x80, 0x9F, True)),
    (10200, header("Mac ASCII to UNICODE", "Mac_ASCII_to_UNICODE", 77, "E"),
     eight_bit_set("MACINTOSH", 0x80, 0xFF, True)),
    (10500, header("Symbol to UNICODE", "Symbol", 2, "N"), symbol_set()),
    (11000, header("Webdings to UNICODE", "Webdings", 2, "N"), dingbat_set(DINGBATS["WEBDINGS"], 0xFF)),
    (11500, header("Wingdings to UNICODE", "Wingdings", 2, "N"), dingbat_set(DINGBATS["WINGDINGS"], 0xFF)),
    (12000, header("Wingdings 2 to UNICODE", "Wingdings 2", 2, "N"), dingbat_set(DINGBATS["WINGDINGS 2"], 0xF9)),
    (12500, header("Wingdings 3 to UNICODE", "Wingdings 3", 2, "N"), dingbat_set(DINGBATS["WINGDINGS 3"], 0xF0)),
    (13000, header("Windows Greek to UNICODE", "", 161, "N"), eight_bit_set("CP1253", 0x80, 0xFE, False)),
    (13500, header("UNICODE to ANSI", "UNICODE_to_ANSI", 65535, "N"), unicode_set("ansi")),
    (15500, header("UNICODE to ASCII", "UNICODE_to_ASCII", 65535, "N"), unicode_set("ascii")),
]


def c_string(text):
    out = []
    for c in text:
        if c in "\\\"":
            out.append("\\" + c)
        elif 0x20 <= ord(c) < 0x7F:
            out.append(c)
        elif c == chr(0):
            out.append("\\0")
        else:
            raise ValueError(f"non-ASCII text {text!r}")
    return '"' + "".join(out) + '"'


def main():
    print("// Generated by tools/charset_sets/make_charset_sets.py; do not edit.")
    print("// The built-in character-set table sets: one line of a set per string id,")
    print("// each set a run of consecutive ids. The lines lie in one block of text,")
    print("// each ended by a NUL, and the rows give each id's place in it.")
    print('#include "FrameWork/Font/charset/charset_sets.h"')
    print()
    print("namespace charset_sets {")
    print()
    rows = []
    place = 0
    print("const char entry_texts[] =")
    for number, (first, head, body) in enumerate(SETS):
        for offset, text in enumerate(head + body):
            print(f"    {c_string(text + chr(0))}")
            rows.append((first + offset, place))
            place += len(text) + 1
        if number + 1 < len(SETS) and first + len(head) + len(body) >= SETS[number + 1][0]:
            raise ValueError(f"set {first} runs into the next one")
    print("    ;")
    print()
    print("const packed_entry entries[] = {")
    for number, at in rows:
        print(f"    {{{number}, {at}}},")
    print("};")
    print()
    print(f"const int entry_count = {len(rows)};")
    print()
    print("}  // namespace charset_sets")


if __name__ == "__main__":
    sys.exit(main())
