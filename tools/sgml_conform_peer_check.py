#!/usr/bin/env python3
"""Peer check of the DTD conformance: fragments of everyday HTML (text with
entities and high bytes, headings, lists, tables, links, images, inline
markup, upper-case tags, an unknown element) are made whole documents of
the HTML 3.2 and HTML 4.01 Transitional kinds, which must pass onsgmls -s
(opensp, with the DTDs of sgml-data), and of the XHTML 1.0 Transitional
kind, which must pass xmllint --noout --dtdvalid with w3c-sgml-lib's DTD.
Usage: sgml_conform_peer_check.py path/to/sgml_conform_peer (exit 77: peers missing)
"""
import os
import shutil
import subprocess
import sys
import tempfile

XHTML_DTD = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-xhtml1-20020801/xhtml1-transitional.dtd"

FRAGMENTS = [
    b"<p>One paragraph</p><p>and a second &amp; last one &copy; 2024</p>",
    b"<H1>Title</H1><P ALIGN=center>Centred text with <B>bold</B>, <I>italic</I> and <A HREF=\"x.htm\">a link</A></P>",
    b"<ul><li>first</li><li>second</li></ul><ol><li>one</li></ol>",
    b"<table border=1><tr><th>Head</th><th>Other</th></tr><tr><td>cell &eacute;</td><td>\xa9 caf\xe9</td></tr></table>",
    b"<p>An image <img src=\"a.png\" alt=\"A\"> inline<br>and a break</p><hr>",
    b"<div><p>Nested in a div with <blink2>unknown</blink2> markup</p></div>",
    b"<!DOCTYPE html><html><head><title>Old</title></head><body><p>with its own DOCTYPE</p></body></html>",
    b"<pre>preformatted  text\n  kept</pre><blockquote><p>quoted</p></blockquote>",
]

KINDS = [(3, "HTML 3.2", "onsgmls"), (4, "HTML 4.01 Transitional", "onsgmls"), (6, "XHTML 1.0 Transitional", "xmllint")]


def check(tool, path):
    if tool == "onsgmls":
        out = subprocess.run(["onsgmls", "-s", path], capture_output=True, check=False)
    else:
        out = subprocess.run(["xmllint", "--noout", "--dtdvalid", XHTML_DTD, path], capture_output=True, check=False)
    return out.returncode, out.stderr.decode("utf-8", "replace")


def run(argv):
    peer = argv[1]
    if not shutil.which("onsgmls") or not shutil.which("xmllint") or not os.path.exists(XHTML_DTD):
        print("onsgmls (opensp), xmllint or w3c-sgml-lib is missing: skipped")
        return 77
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for i, fragment in enumerate(FRAGMENTS):
            source = os.path.join(work, "fragment%d.htm" % i)
            with open(source, "wb") as f:
                f.write(fragment)
            for kind, name, tool in KINDS:
                out = subprocess.run([peer, str(kind), "1", source], capture_output=True, check=False)
                if out.returncode != 0:
                    failures += 1
                    print("fragment %d, %s: the conformance ended with %d" % (i, name, out.returncode))
                    continue
                conformed = os.path.join(work, "fragment%d-%d.htm" % (i, kind))
                with open(conformed, "wb") as f:
                    f.write(out.stdout)
                rc, errors = check(tool, conformed)
                if rc != 0:
                    failures += 1
                    print("fragment %d, %s: %s rejects it:\n%s\n%s" % (i, name, tool, errors[:800],
                                                                      out.stdout.decode("utf-8", "replace")[:800]))
    print("%d fragments x %d kinds conformed; %d failures" % (len(FRAGMENTS), len(KINDS), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
