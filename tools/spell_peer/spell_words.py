#!/usr/bin/env python3
"""The spell checker's raw words of a document, by the rules the walker
follows, written independently: plain text is cut at the ANSI spaces
(backspace, tab, space, no-break space) and line ends; in HTML a word is
assembled from text and character entities across inline tags and
comments, and block elements, BR, white space and line ends end it.

Writes one line a word, "line:column<TAB>word" (0-based, byte columns,
bytes above 0x7E as \\xHH), the peer list the spelling peer test compares
the walker's words with.

    spell_words.py plain|html FILE > FILE.peer
"""
import html.entities
import re
import sys

SPACES = {0x08, 0x09, 0x20, 0xA0, 0x0D, 0x0A, 0x00}
BLOCKS = {"address", "blockquote", "caption", "center", "dd", "div", "dt", "h1", "h2", "h3", "h4", "h5",
          "h6", "li", "p", "pre", "td", "th"}
ENTITY = re.compile(rb"&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);")
LIMIT = 0xFFFFE


def shown(word):
    return "".join(chr(b) if 0x20 < b < 0x7F else "\\x%02X" % b for b in word)


def plain_words(lines):
    for number, line in enumerate(lines):
        column = 0
        while column < len(line):
            while column < len(line) and line[column] in SPACES:
                column += 1
            start = column
            while column < len(line) and line[column] not in SPACES:
                column += 1
            if column > start:
                yield number, start, line[start:min(column, start + LIMIT)]


def entity_byte(reference):
    name = reference[1:-1].decode("latin-1")
    if name.startswith("#"):
        try:
            code = int(name[2:], 16) if name[1:2] in "xX" else int(name[1:])
            character = chr(code)
        except (ValueError, OverflowError):
            return None
    else:
        character = html.entities.html5.get(name + ";")
        if character is None or len(character) != 1:
            return None
    try:
        return character.encode("cp1252")[0]
    except UnicodeEncodeError:
        return None


def tag_end(lines, number, column):
    """The (line, column) after the tag starting at (number, column)."""
    quote = None
    while number < len(lines):
        line = lines[number]
        while column < len(line):
            c = line[column]
            column += 1
            if quote is not None:
                if c == quote:
                    quote = None
            elif c in (0x22, 0x27):
                quote = c
            elif c == 0x3E:
                return number, column
        number, column = number + 1, 0
    return number, column


def tag_name(text):
    match = re.match(rb"</?\s*([A-Za-z][A-Za-z0-9]*)", text)
    return (match.group(1).decode().lower(), text.startswith(b"</")) if match else ("", False)


def html_words(lines):
    word, start = bytearray(), None
    number = column = 0
    while number < len(lines):
        line = lines[number]
        if column >= len(line):
            if word:
                yield start[0], start[1], bytes(word)
                word = bytearray()
            number, column = number + 1, 0
            continue
        c = line[column]
        if c == 0x3C and line[column:column + 4] == b"<!--":
            end = line.find(b"-->", column + 4)
            while end < 0 and number + 1 < len(lines):
                number, column = number + 1, 0
                line = lines[number]
                end = line.find(b"-->")
            column = end + 3 if end >= 0 else len(line)
            continue
        if c == 0x3C and column + 1 < len(line) and (chr(line[column + 1]).isalpha() or line[column + 1] in b"/!?"):
            end_number, end_column = tag_end(lines, number, column)
            text = line[column:end_column] if end_number == number else line[column:]
            name, closing = tag_name(text)
            if (name in BLOCKS or (name == "br" and not closing)) and word:
                yield start[0], start[1], bytes(word)
                word = bytearray()
            number, column = end_number, end_column
            continue
        if c == 0x26:
            match = ENTITY.match(line, column)
            if match:
                value = entity_byte(match.group(0))
                if value is None or value in SPACES:
                    if word:
                        yield start[0], start[1], bytes(word)
                        word = bytearray()
                else:
                    if not word:
                        start = (number, column)
                    word.append(value)
                column = match.end()
                continue
        if c in SPACES:
            if word:
                yield start[0], start[1], bytes(word)
                word = bytearray()
            column += 1
            continue
        if not word:
            start = (number, column)
        word.append(c)
        column += 1
    if word:
        yield start[0], start[1], bytes(word)


def main():
    kind, name = sys.argv[1], sys.argv[2]
    with open(name, "rb") as source:
        lines = source.read().split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    lines = [line[:-1] if line.endswith(b"\r") else line for line in lines]
    words = plain_words(lines) if kind == "plain" else html_words(lines)
    for number, column, word in words:
        print("%d:%d\t%s" % (number, column, shown(word)))


if __name__ == "__main__":
    main()
