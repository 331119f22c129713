#!/usr/bin/env python3
"""Writes the long patterns of ixbrl_support::get_transformation_for_data.

The patterns are alternations of names and words; each word is written with
both cases of its first letter, words are separated by white space or the
no-break space. Sources: ISO 3166-1 country names and the ISO 3166-2
subdivisions of the United States and Canada from iso-codes, the EDGAR
state and country names and the exchange patterns of the XBRL library's
name tables (FrameWork/SGML/xbrl/xbrl_name_tables.cpp), English number
words as the SEC's numwordsen and durwordsen rules read them.

Usage: ixbrl_transformation_patterns.py OUTPUT.cpp [--check]
With --check the output is compared with the file instead of written; exit
1 when they differ, 77 when iso-codes is missing.
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xbrl_name_tables_check import tables  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ISO = "/usr/share/iso-codes/json"
SEP = "[\\s\u00a0]+"  # white space or the no-break space between words

UNITS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
TEENS = ["ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
         "nineteen"]
TENS = ["twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]
SCALES = ["thousand", "million", "billion", "trillion"]


def word(w):
    """A word with both cases of its first letter."""
    first = w[0]
    if first.lower() != first.upper():
        return f"[{first.upper()}{first.lower()}]" + re.escape(w[1:]).replace("\\ ", " ")
    return re.escape(w)


def phrase(text):
    return SEP.join(word(w) for w in text.split())


def alternatives(items):
    return "(" + "|".join(items) + ")"


def below_hundred():
    tens = alternatives([word(t) for t in TENS])
    units = alternatives([word(u) for u in UNITS])
    return alternatives([f"{tens}([-\\s\u00a0]{units})?", alternatives([word(t) for t in TEENS]), units])


def below_thousand():
    units = alternatives([word(u) for u in UNITS])
    hundred = f"{units}{SEP}{word('hundred')}({SEP}({word('and')}{SEP})?{below_hundred()})?"
    return alternatives([hundred, below_hundred()])


def number_words():
    group = below_thousand() + f"({SEP}" + alternatives([word(s) for s in SCALES]) + ")?"
    joint = f"(,?{SEP}({word('and')}{SEP})?|,)"
    return f"^\\s*({word('zero')}|{group}({joint}{group})*)\\s*$"


def duration_words():
    amount = alternatives([below_thousand(), word("zero"), word("no"), "[0-9]{1,4}"])
    part = lambda unit: f"{amount}{SEP}{word(unit)}[sS]?"  # noqa: E731
    joint = f"(,?{SEP}{word('and')}{SEP}|,{SEP}?|{SEP})"
    body = f"({part('year')}({joint}{part('month')})?({joint}{part('day')})?|" \
           f"{part('month')}({joint}{part('day')})?|{part('day')})"
    return f"^\\s*{body}\\s*$"


def exchange_names(name_tables):
    # The name tables' patterns, with the no-break space taken as white space.
    return alternatives([key.decode().replace("\\s", "[\\s\u00a0]") for key, _ in name_tables["exchanges"]])


def state_names():
    subdivisions = json.load(open(os.path.join(ISO, "iso_3166-2.json"), encoding="utf-8"))["3166-2"]
    names = sorted({s["name"] for s in subdivisions if s["code"][:3] in ("US-", "CA-")})
    items = []
    for name in names:
        item = phrase(name)
        if name in ("Quebec", "Québec"):
            item = "[Qq]u[eé]bec"  # written with or without the accent
        if name == "American Samoa":
            item = f"({word('American')}{SEP})?{word('Samoa')}"
        items.append(item)
    return alternatives(items)


def country_names():
    countries = json.load(open(os.path.join(ISO, "iso_3166-1.json"), encoding="utf-8"))["3166-1"]
    items = []
    for c in countries:
        forms = {c["name"]}
        for field in ("common_name",):
            if field in c:
                forms.add(c[field])
        item = alternatives(sorted(phrase(f) for f in forms))
        if "official_name" in c and c["official_name"].lower().startswith("the republic of"):
            item = f"(({word('The')}{SEP})?{word('Republic')}{SEP}{word('of')}{SEP})?" + item
        items.append(item)
    return alternatives(items)


def edgar_names(name_tables):
    names = []
    for key, _ in name_tables["edgar_states_and_countries"]:
        try:
            text = key.decode("utf-8")
        except UnicodeDecodeError:
            continue  # the Latin-1 twin of a name written in UTF-8 as well
        if text not in names:
            names.append(text)
    return alternatives([phrase(n) for n in names])


def cpp_literal(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\\"":
            out.append("\\" + ch)
        elif 32 <= code < 127:
            out.append(ch)
        else:
            out.append(f"\\u{code:04X}")
    # Cut into source lines of moderate length.
    joined, line, lines = "".join(out), "", []
    for piece in re.findall(r"\\u[0-9A-F]{4}|\\.|.", joined):
        line += piece
        if len(line) >= 96:
            lines.append(line)
            line = ""
    if line:
        lines.append(line)
    return "\n".join(f'    u"{l}"' for l in lines)


def source():
    name_tables = tables(os.path.join(ROOT, "FrameWork/SGML/xbrl/xbrl_name_tables.cpp"))
    patterns = [
        ("number_words", number_words()),
        ("duration_words", duration_words()),
        ("exchange_names", exchange_names(name_tables)),
        ("state_names", state_names()),
        ("country_names", country_names()),
        ("edgar_names", edgar_names(name_tables)),
    ]
    parts = ["// Generated by tools/ixbrl_transformation_patterns.py from iso-codes and the XBRL\n"
             "// library's name tables; do not edit. The long patterns of\n"
             "// ixbrl_support::get_transformation_for_data.\n"
             "#include \"FrameWork/SGML/ixbrl/ixbrl_transformation_patterns.h\"\n\n"
             "namespace ixbrl_patterns {\n"]
    for name, pattern in patterns:
        parts.append(f"\n// {len(pattern)} characters.\nconst char16_t* const {name} =\n{cpp_literal(pattern)};\n")
    parts.append("\n}  // namespace ixbrl_patterns\n")
    return "".join(parts)


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    if not os.path.exists(os.path.join(ISO, "iso_3166-1.json")):
        print("skipped: iso-codes is missing")
        return 77
    text = source()
    if "--check" in argv:
        current = open(argv[1], encoding="utf-8").read()
        if current != text:
            print(f"{argv[1]} differs from what the generator writes; run it again")
            return 1
        return 0
    open(argv[1], "w", encoding="utf-8").write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
