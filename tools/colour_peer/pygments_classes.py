#!/usr/bin/python3
"""Writes the token classes pygments (Debian's python3-pygments) gives each
character of a source file, for the colourers' peer test: one line a source
line, one letter a character: K keyword, S string, C comment, P preprocessor,
'.' anything else.

Usage: tools/colour_peer/pygments_classes.py SOURCE LEXER > SOURCE.pygments
(LEXER: c, javascript or php)."""
import sys

from pygments import lex
from pygments.lexers import get_lexer_by_name
from pygments.token import Comment, Keyword, String


def letter(kind):
    if kind in Comment.Preproc or kind in Comment.PreprocFile:
        return "P"
    if kind in Comment:
        return "C"
    if kind in Keyword:
        return "K"
    if kind in String:
        return "S"
    return "."


def main():
    source, lexer = sys.argv[1], sys.argv[2]
    with open(source, encoding="latin-1") as f:
        text = f.read()
    out = []
    for kind, value in lex(text, get_lexer_by_name(lexer, stripnl=False, ensurenl=False)):
        l = letter(kind)
        out.append("".join("\n" if ch == "\n" else l for ch in value))
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
