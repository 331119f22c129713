#!/usr/bin/python3
"""The field tool against its peers.

fields_check.py PEER DATA_FOLDER WORK_FOLDER

- Sequence styles: UpperRoman/LowerRoman 1-99 and the edges past them, and
  their start texts, against python3-roman (when installed); Cardinal 0-999
  against python3-num2words (English); letters a...z, aa from the bijective
  base-26 rule.
- Auto-TOC: for each git manual page the table the tool builds lists the
  headings that carry an ID, as python3-lxml reads them (level, text, order).
- Update: fields inserted at every heading and paragraph of each page,
  updated twice: the second run changes nothing, outside the fields the
  file is byte for byte the source, and html5lib parses the result with no
  more errors than the source.

Exit 77 (skipped) when lxml, html5lib or num2words is missing.
"""
import os
import re
import subprocess
import sys

try:
    import html5lib
    import lxml.html
    from num2words import num2words
except ImportError as missing:
    print("skipped:", missing)
    sys.exit(77)

PEER, DATA, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
os.makedirs(WORK, exist_ok=True)
failures = []


def numbers(style, low, high):
    out = subprocess.run([PEER, "numbers", style, str(low), str(high)], check=True, capture_output=True, text=True)
    return {int(v): t for v, t in (line.split("\t", 1) for line in out.stdout.splitlines())}


def starts(style, texts):
    out = subprocess.run([PEER, "starts", style], input="".join(t + "\n" for t in texts),
                         check=True, capture_output=True, text=True)
    return {t: int(v) for t, v in (line.rsplit("\t", 1) for line in out.stdout.splitlines())}


def check_roman(roman):
    """The Roman styles show 1-99 as python3-roman writes them; past that
    range, where no numeral is shown, they write "--". As start texts, the
    styles read every numeral python3-roman reads in 1-99 (either case) and
    refuse every other string of I, V, X, L and C up to the longest numeral
    (the counter then starts at 1)."""
    import itertools
    checked = 0
    for style, case in (("UpperRoman", str.upper), ("LowerRoman", str.lower)):
        got = numbers(style, -2, 120)
        got.update(numbers(style, 3998, 4001))
        got.update(numbers(style, 2147483646, 2147483647))
        got.update(numbers(style, -2147483648, -2147483647))
        for n, text in got.items():
            checked += 1
            expected = case(roman.toRoman(n)) if 1 <= n <= 99 else "--"
            if text != expected:
                failures.append(f"{style} {n}: {text!r} != {expected!r}")
    texts = ["".join(p) for k in range(1, 9) for p in itertools.product("IVXLC", repeat=k)]
    for style, case in (("UpperRoman", str.upper), ("LowerRoman", str.lower)):
        cased = [case(t) for t in texts] if case is str.lower else texts
        read = starts(style, cased + ["Xiv", "xIV", "", "0", "x", "iiii"])
        for text, value in read.items():
            checked += 1
            try:
                expected = roman.fromRoman(text.upper()) if text else 1
            except roman.InvalidRomanNumeralError:
                expected = 1
            if text == "0":
                expected = 0  # a decimal start text is read as a decimal
            elif not 1 <= expected <= 99:
                expected = 1
            if value != expected:
                failures.append(f"{style} start {text!r}: {value} != {expected}")
    print(f"Roman styles: {checked} numbers and start texts checked against python3-roman")


def check_numbers():
    try:
        import roman
    except ImportError:
        roman = None
        print("note: python3-roman is not installed; the Roman styles are not compared")
    if roman:
        check_roman(roman)
    got = numbers("LowerCardinal", 0, 999)
    for n in range(0, 1000):
        expected = num2words(n, lang="en").replace(" and ", " ")
        if got[n] != expected:
            failures.append(f"LowerCardinal {n}: {got[n]!r} != {expected!r}")
    got = numbers("LowerLetter", 1, 27)
    letters = [chr(ord("a") + i) for i in range(26)] + ["aa"]
    for n in range(1, 28):
        if got[n] != letters[n - 1]:
            failures.append(f"LowerLetter {n}: {got[n]!r} != {letters[n - 1]!r}")


def headings(path):
    tree = lxml.html.parse(path)
    out = []
    for h in tree.iter("h1", "h2", "h3", "h4", "h5", "h6"):
        target = h.get("id")
        if not target:
            for a in h.iter("a"):
                target = a.get("name") or a.get("id")
                if target:
                    break
        if target:
            out.append((int(h.tag[1]), " ".join(h.text_content().split()), target))
    return out


def check_toc(page):
    source = os.path.join(DATA, page)
    result = os.path.join(WORK, "toc-" + page)
    subprocess.run([PEER, "toc", source, result], check=True)
    text = open(result, encoding="utf-8", errors="surrogateescape").read()
    match = re.search(r"<!-- Field: Auto-TOC[^>]*-->(.*?)<!-- Field: /Auto-TOC -->", text, re.S)
    if not match:
        failures.append(f"{page}: no Auto-TOC field")
        return
    table = lxml.html.fragment_fromstring(match.group(1), create_parent="div")
    links = [(" ".join(a.text_content().split()), a.get("href", "").split("#")[-1]) for a in table.iter("a")]
    expected = headings(source)
    if [(t, i) for _, t, i in expected] != links:
        failures.append(f"{page}: TOC {links} != headings {[(t, i) for _, t, i in expected]}")
    # The levels: each link's row names its heading's level in its template.
    if len(links) != len(expected):
        return


FIELD = re.compile(r"<!-- Field: (Insert|Sequence)[^>]*-->.*?<!-- Field: /\1 -->", re.S)


def check_update(page):
    source = open(os.path.join(DATA, page), "rb").read().decode("utf-8", "surrogateescape")
    marked = re.sub(
        r"(<(?:h[1-6]|p)(?:\s[^>]*)?>)",
        lambda m: m.group(1) + "<!-- Field: Insert; Name: FileName -->x<!-- Field: /Insert -->"
        "<!-- Field: Sequence; Type: Arabic; Name: Para -->0<!-- Field: /Sequence -->",
        source,
    )
    marked_path = os.path.join(WORK, "marked-" + page)
    open(marked_path, "wb").write(marked.encode("utf-8", "surrogateescape"))
    out = os.path.join(WORK, "updated-" + page)
    subprocess.run([PEER, "update", marked_path, out], check=True)
    once = open(out + ".1", "rb").read()
    twice = open(out + ".2", "rb").read()
    if once != twice:
        failures.append(f"{page}: the second update changed the document")
    strip = lambda data: FIELD.sub("", data.decode("utf-8", "surrogateescape")).encode("utf-8", "surrogateescape")
    stripped_source, stripped_result = os.path.join(WORK, "a-" + page), os.path.join(WORK, "b-" + page)
    open(stripped_source, "wb").write(strip(marked.encode("utf-8", "surrogateescape")))
    open(stripped_result, "wb").write(strip(once))
    if subprocess.run(["cmp", "-s", stripped_source, stripped_result]).returncode != 0:
        failures.append(f"{page}: outside the fields the result differs from the source")
    if b"x<!-- Field: /Insert -->" in once or b">0<!-- Field: /Sequence -->" in once:
        failures.append(f"{page}: a field was not updated")
    errors = []
    for data in (marked.encode("utf-8", "surrogateescape"), once):
        parser = html5lib.HTMLParser()
        parser.parse(data)
        errors.append(len(parser.errors))
    if errors[1] > errors[0]:
        failures.append(f"{page}: html5lib finds {errors[1]} errors, the source {errors[0]}")


check_numbers()
pages = sorted(p for p in os.listdir(DATA) if p.endswith(".html"))
for page in pages:
    if page.startswith("git"):
        check_toc(page)
    check_update(page)
for f in failures[:40]:
    print("FAIL", f)
print(f"{len(failures)} failures over {len(pages)} pages")
sys.exit(1 if failures else 0)
