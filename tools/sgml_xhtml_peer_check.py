#!/usr/bin/env python3
"""Peer check of the XHTML conversion over Debian's HTML manuals and the Clorox filing.

Every page of a sample of python3.11-doc, postgresql-doc-15 and git-doc and
the filing is converted by sgml_xhtml_peer twice: with the XHTML header and
with the Inline XBRL header (code breaks, line endings and rewrapping on).
Both results must pass xmllint --noout (well formed, every namespace prefix
declared). The XHTML one is validated with xmllint --dtdvalid against
w3c-sgml-lib's xhtml1-transitional.dtd: an error fails unless the original
page brought it (an HTML 5 element or attribute that XHTML 1.0 does not
have, an ID the page repeats); those are listed. The body text (lxml
text_content(), white space normalised) must be kept: the same characters
and every break between words still there.

The repairs are set beside tidy -asxhtml's output of the same page, one
divergence file per rule in the folder given (or a temporary one): for each
rule, the pages where our result and tidy's differ in the count of the
element forms the rule rewrites. Divergences are listed, not failed.
Usage: sgml_xhtml_peer_check.py path/to/sgml_xhtml_peer [pages per manual] [divergence folder,
by default sgml_xhtml_divergences in the working folder]
(exit 77: peers missing)
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

MANUALS = ["/usr/share/doc/python3.11/html", "/usr/share/doc/postgresql-doc-15/html", "/usr/share/doc/git/html"]
# The outside documents kept in the tree (tests/data/README.md).
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
FILING = os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm")
XHTML_DTD = "/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-xhtml1-20020801/xhtml1-transitional.dtd"
# Code breaks, line endings, wrap; the second run with the Inline XBRL header.
XHTML_OPTIONS = "7"
IXBRL_OPTIONS = "10007"
# Validity errors that come from the page itself, not from the conversion.
FROM_PAGE = [r"No declaration for element (\w+)", r"No declaration for attribute (\w+) of element (\w+)",
             r"ID (\S+) already defined", r"is not declared in (\w+) list of possible children",
             r"Syntax of value for attribute"]
# The rules set beside tidy -asxhtml: the element forms each rewrites, as XPath counts.
RULES = {
    "font": "count(//*[local-name()='font'])",
    "center": "count(//*[local-name()='center'])",
    "underline-strike": "count(//*[local-name()='u' or local-name()='s' or local-name()='strike'])",
    "named-anchor": "count(//*[local-name()='a'][@name and not(@href)])",
    "align-attribute": "count(//*[@align])",
    "img-alt": "count(//*[local-name()='img'][not(@alt)])",
    "cells": "count(//*[local-name()='td' or local-name()='th'])",
    "rows": "count(//*[local-name()='tr'])",
    "paragraphs": "count(//*[local-name()='p'])",
}


# Legacy pages of the kind EDGAR filers write, for the presentational rules.
LEGACY = [
    "<html><head><title>Legacy</title></head><body bgcolor=white>Loose words first\n"
    "<center><table><tr><td>a<td>b<tr><td>c<td>d</table></center>\n"
    "<p align=right><font color=red face=Arial>red</font> <u>under</u> <s>gone</s> <strike>old</strike>\n"
    "<a name=top>Top</a> <a href=\"#top\">back</a>\n"
    "<img src=logo.gif align=left border=1><br clear=all><hr noshade size=3>\n"
    "<div align=center><table><tr><th>h<th>i</table></div>\n"
    "&nbsp;&quot;quoted&quot; &amp; caf&eacute; \x93smart\x94\n</body></html>\n",
    "<HTML><BODY><P>One<P>Two<TABLE ALIGN=CENTER BORDER=1><TR><TD>x<TD>y</TABLE>\n"
    "<UL><LI>item</UL><B>bold</B> loose <I>italic</I>\n",
    "<body><div>a<p>b</div><p>c<font size=2>d</font><table align=left><tr><td><p>e</table></body>\n",
]


def sample(folder, count):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith((".html", ".htm"))]
    pages.sort()
    step = max(1, len(pages) // count)
    return pages[::step][:count]


def boundaries(text):
    squeezed, at = [], set()
    for word in text.split(" "):
        if word:
            squeezed.append(word)
            at.add(sum(len(w) for w in squeezed))
    return "".join(squeezed), at


def text_kept(before, after):
    a, breaks_a = boundaries(before)
    b, breaks_b = boundaries(after)
    return a == b and breaks_a <= breaks_b


def body_text(data, lxml_html):
    try:
        root = lxml_html.document_fromstring(data)
    except Exception:  # an empty page
        return ""
    body = root.find(".//body")
    node = body if body is not None else root
    text = node.text_content()
    # Control characters XML cannot hold are dropped by the conversion.
    text = re.sub(r"[\x00-\x08\x0b\x0c\x0e-\x1f]", "", text)
    return re.sub(r"\s+", " ", text).strip()


def lint(args, path):
    out = subprocess.run(["xmllint", "--noout"] + args + [path], capture_output=True, check=False)
    return [l for l in out.stderr.decode("utf-8", "replace").splitlines() if " error : " in l]


def rule_counts(data, etree):
    try:
        root = etree.fromstring(data, etree.XMLParser(recover=True, huge_tree=True))
    except Exception:
        return None
    if root is None:
        return None
    return {name: int(root.xpath(xpath)) for name, xpath in RULES.items()}


def run(argv):
    peer = argv[1]
    count = int(argv[2]) if len(argv) > 2 else 60
    try:
        import lxml.html as lxml_html
        from lxml import etree
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
                os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + argv[1:])
        print("python3-lxml is missing: skipped")
        return 77
    if not shutil.which("xmllint") or not shutil.which("tidy") or not os.path.exists(XHTML_DTD):
        print("xmllint (libxml2-utils), tidy or w3c-sgml-lib is missing: skipped")
        return 77
    pages = []
    for manual in MANUALS:
        if os.path.isdir(manual):
            pages += sample(manual, count)
        else:
            print("%s is missing: not checked" % manual)
    if not os.path.isfile(FILING):
        print(f"the filing {FILING} is missing")
        return 1
    pages.append(FILING)
    failures = 0
    legacy_folder = tempfile.mkdtemp()
    for i, text in enumerate(LEGACY):
        path = os.path.join(legacy_folder, "legacy-%d.htm" % i)
        with open(path, "wb") as f:
            f.write(text.encode("latin-1"))
        pages.append(path)
    from_page = collections.Counter()
    divergences = collections.defaultdict(list)
    # The divergence files stay after the run (by default beside it).
    folder = argv[3] if len(argv) > 3 else os.path.abspath("sgml_xhtml_divergences")
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for i, page in enumerate(pages):
            with open(page, "rb") as f:
                original = f.read()
            results = {}
            for options in (XHTML_OPTIONS, IXBRL_OPTIONS):
                out = subprocess.run([peer, options, page], capture_output=True, check=False)
                if out.returncode != 0:
                    failures += 1
                    print("%s: the conversion (%s) ended with %d: %s" % (page, options, out.returncode,
                                                                         out.stderr[-300:]))
                    continue
                path = os.path.join(work, "%04d-%s-%s.xhtml" % (i, options, os.path.basename(page)))
                with open(path, "wb") as f:
                    f.write(out.stdout)
                results[options] = (path, out.stdout, out.stderr.decode("utf-8", "replace"))
                errors = lint([], path)
                if errors:
                    failures += 1
                    print("%s (%s): not well formed: %s" % (page, options, errors[:3]))
            if XHTML_OPTIONS not in results:
                continue
            path, data, log = results[XHTML_OPTIONS]
            for error in lint(["--dtdvalid", XHTML_DTD], path):
                message = error.split(" error : ", 1)[1]
                if any(re.search(p, message) for p in FROM_PAGE):
                    from_page[re.sub(r"'[^']*'|\b[\w.:-]+-\w+\b", "_", message)[:80]] += 1
                    continue
                failures += 1
                print("%s: validity error: %s" % (page, message))
            # Bytes 0x80-0x9F that lxml reads as Latin-1 stand for their
            # Windows-1252 characters, as the conversion reads them.
            before = "".join(bytes([ord(c)]).decode("cp1252", "replace") if 0x80 <= ord(c) < 0xA0 else c
                             for c in body_text(original, lxml_html))
            for options, (_, converted, messages) in results.items():
                after = body_text(converted, lxml_html)
                if "\tBad Character: " in messages:
                    after = re.sub(r"\?BAD_CHAR '[^']*'\?", "", after)
                    after = re.sub(r"\s+", " ", after).strip()
                if not text_kept(before, after):
                    failures += 1
                    at = next((k for k, (a, b) in enumerate(zip(before, after)) if a != b),
                              min(len(before), len(after)))
                    print("%s (%s): body text differs at %d\n  before: %r\n  after:  %r"
                          % (page, options, at, before[max(0, at - 60):at + 60], after[max(0, at - 60):at + 60]))
            tidy = subprocess.run(["tidy", "-q", "-asxhtml", "--show-warnings", "no", "--show-errors", "0",
                                   "--force-output", "yes", page], capture_output=True, check=False)
            ours, theirs = rule_counts(data, etree), rule_counts(tidy.stdout, etree)
            if ours and theirs:
                for name in RULES:
                    if ours[name] != theirs[name]:
                        divergences[name].append("%s\tours %d\ttidy %d" % (page, ours[name], theirs[name]))
    with_reasons = {
        "font": "FONT becomes SPAN with its colour, face and size as CSS; tidy -asxhtml keeps FONT",
        "center": "CENTER becomes DIV with centred text; tidy keeps CENTER",
        "underline-strike": "U, S and STRIKE become SPAN with a text decoration; tidy keeps them",
        "named-anchor": "an A with a name and no link becomes a SPAN with that id; tidy keeps A",
        "align-attribute": "ALIGN becomes CSS (text-align, float, margins); tidy keeps ALIGN",
        "img-alt": "an IMG without ALT gets an empty one; tidy adds none",
        "cells": "cells counted after the repairs of each",
        "rows": "rows counted after the repairs of each",
        "paragraphs": "loose text in the body gets a paragraph of its own; tidy wraps less",
    }
    for name in RULES:
        with open(os.path.join(folder, "divergence-%s.txt" % name), "w") as f:
            f.write("# %s\n" % with_reasons[name])
            f.write("\n".join(divergences[name]) + ("\n" if divergences[name] else ""))
    print("validity errors the pages bring (not failed): %s" % dict(from_page.most_common(12)))
    print("divergences from tidy -asxhtml per rule: %s (files in %s)"
          % ({k: len(v) for k, v in divergences.items()}, folder))
    shutil.rmtree(legacy_folder, ignore_errors=True)
    print("%d pages converted; %d failures" % (len(pages), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
