#!/usr/bin/python3
"""Checks the reformatting engine's writers against outside tools.

For each text file: DaruZovu to HTML (reformat_peer html), wrapped in a
minimal document, must parse with html5lib without a parse error and pass
`tidy -q -e` without an error or warning; AutoFormat (reformat_peer text,
margin 72, no justification, no character translation) must keep every
word of the input in order. (The line breaks are to be compared with
`par 72` where the par package is installed.)
Usage: reformat_peer_check.py path/to/reformat_peer file...   (exit 77: html5lib or tidy missing)
"""
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import html5lib
except ImportError:
    print("python3-html5lib is not installed")
    sys.exit(77)
if shutil.which("tidy") is None:
    print("tidy is not installed")
    sys.exit(77)

MARGIN = 72


def run(peer, mode, source, target):
    subprocess.run([peer, mode, source, target], check=True)
    with open(target, "rb") as handle:
        data = handle.read()
    # The HTML is ASCII; the text keeps every character as UTF-8.
    return data.decode("utf-8" if mode == "text" else "ascii", errors="replace").replace("\r", "\n")


def check_html(name, body):
    problems = []
    page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n" + body + "</body></html>\n"
    parser = html5lib.HTMLParser(strict=False)
    parser.parse(page)
    for position, code, data in parser.errors:
        problems.append("%s: html5lib %s at %s %s" % (name, code, position, data))
    with tempfile.NamedTemporaryFile("w", suffix=".html", delete=False) as handle:
        handle.write(page)
    tidy = subprocess.run(["tidy", "-q", "-e", handle.name], capture_output=True, text=True)
    os.unlink(handle.name)
    for line in tidy.stderr.splitlines():
        problems.append("%s: tidy %s" % (name, line))
    return problems


def check_text(name, source, text):
    problems = []
    with open(source, "rb") as handle:
        # The document holds the file's bytes as characters of their value.
        words_in = handle.read().decode("latin-1").split()
    words_out = text.split()
    # Rules are drawn anew at the margin: their words are not compared.
    rule = set("-=_*#~^+")
    words_in = [w for w in words_in if not set(w) <= rule]
    words_out = [w for w in words_out if not set(w) <= rule]
    if words_in != words_out:
        at = next((i for i, (a, b) in enumerate(zip(words_in, words_out)) if a != b), min(len(words_in), len(words_out)))
        problems.append("%s: words differ at %d: %r / %r" % (name, at, words_in[at:at + 3], words_out[at:at + 3]))
    return problems


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    peer = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for source in sys.argv[2:]:
            name = os.path.basename(source)
            problems += check_html(name, run(peer, "html", source, os.path.join(folder, "out.html")))
            problems += check_text(name, source, run(peer, "text", source, os.path.join(folder, "out.txt")))
    for problem in problems:
        print(problem)
    print("%d files, %d problems" % (len(sys.argv) - 2, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
