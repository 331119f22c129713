#!/usr/bin/env python3
"""Peer check of the HTML clean-up converter over real documents.

The Clorox 10-K, the two Workiva 8-K exhibits and an evenly spread sample of
Debian's HTML manuals (python3.11-doc, postgresql-doc-15, git-doc) are
converted by hth_peer:
- clean: the output parses with html5lib and draws no xmllint --html error
  that the source does not; its visible text (bs4 get_text, white space
  folded) equals the source's less what the converter removes (scripts,
  style sheets, hidden content, deleted text, form controls, the head) and
  less its own notes; every comment-coded field of the source's body is in
  the output byte for byte.
- layout (the tidy conversion with line breaks): the same body text, and
  the same count of every HTML element of the body (lxml).
Every conversion runs without a display and must not load the toolkit.
Usage: hth_peer_check.py path/to/hth_peer [pages per manual] (exit 77: peers missing)
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import warnings

MANUALS = ["/usr/share/doc/python3.11/html", "/usr/share/doc/postgresql-doc-15/html", "/usr/share/doc/git/html"]
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
FILINGS = [os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm"),
           os.path.join(DATA, "ixbrl", "workiva-2023-8-K", "exhibit31abylawsofworkivai.htm"),
           os.path.join(DATA, "ixbrl", "workiva-2023-8-K", "exhibit31bbylawsofworkivai.htm")]
REMOVED = ("script", "style", "noscript", "title", "head", "del", "select", "textarea", "option", "object",
           "applet", "iframe", "button")
NOTES = ("FORM ITEM OMITTED", "OBJECT OMITTED")
FIELD = re.compile(rb"<!-- Field: [^>]*-->")
# The converter's character substitutions (the string library's table).
SUBSTITUTED = {0x2010: "-", 0x2011: "-", 0xF071: "\u25A1", 0xF076: "\u25A1", 0xF0A7: "\u25AA", 0xF0D8: "\u00BB",
               0xF0FC: "x"}
HTML_TAGS = {"a", "address", "b", "big", "blockquote", "br", "caption", "center", "cite", "code", "col",
             "colgroup", "dd", "dfn", "div", "dl", "dt", "em", "font", "h1", "h2", "h3", "h4", "h5", "h6", "hr",
             "i", "img", "kbd", "li", "ol", "p", "pre", "samp", "small", "span", "strike", "strong", "sub", "sup",
             "table", "tbody", "td", "tfoot", "th", "thead", "tr", "tt", "u", "ul", "var"}


def sample(folder, count):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith((".html", ".htm"))]
    pages.sort()
    step = max(1, len(pages) // count)
    return pages[::step][:count]


def hidden(element):
    style = (element.get("style") or "").replace(" ", "").lower()
    return "display:none" in style


def visible_text(data, bs4, values=None, encoding=None, found=None):
    soup = bs4.BeautifulSoup(data, "lxml", from_encoding=encoding)
    if found is not None:
        found.append(soup.original_encoding)
    for name in REMOVED:
        for element in soup.find_all(name):
            element.decompose()
    for element in soup.find_all(hidden):
        element.decompose()
    # Form controls go; in a block the converter keeps a control's value as
    # a word before its note, which goes with the note here.
    for element in soup.find_all("input"):
        if values is not None and element.get("value"):
            values.add(element.get("value"))
        element.decompose()
    body = soup.body or soup
    text = body.get_text(" ")
    text = text.translate(SUBSTITUTED)
    if values is None:
        # The notes go, each with the control's value written before it.
        words, kept = text.split(), []
        i = 0
        while i < len(words):
            note = next((n.split() for n in NOTES if words[i:i + len(n.split())] == n.split()), None)
            if note:
                if kept and kept[-1] in OUTPUT_VALUES:
                    kept.pop()
                i += len(note)
                continue
            kept.append(words[i])
            i += 1
        text = " ".join(kept)
    return "".join(text.split())


OUTPUT_VALUES = set()


def element_counts(data, lxml_html):
    try:
        root = lxml_html.document_fromstring(data)
    except Exception:
        return collections.Counter()
    body = root.find(".//body")
    node = body if body is not None else root
    return collections.Counter(e.tag for e in node.iter() if isinstance(e.tag, str) and e.tag in HTML_TAGS)


def xmllint_errors(path):
    out = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True, check=False)
    found = []
    for line in out.stderr.decode("utf-8", "replace").splitlines():
        match = re.match(r"^.*?:\d+: (?:HTML parser )?error ?: (.*)$", line)
        if match:
            found.append(re.sub(r"\b\w+\b(?= invalid)|'[^']*'", "*", match.group(1).strip()))
    return collections.Counter(found)


def html5lib_parses(data, html5lib):
    try:
        html5lib.HTMLParser().parse(data)
        return True
    except Exception:
        return False


def differ_at(a, b):
    at = next((k for k, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return "at %d\n  source: %r\n  output: %r" % (at, a[max(0, at - 60):at + 60], b[max(0, at - 60):at + 60])


def convert(peer, mode, page, out):
    # No display: a conversion needs none (the peer answers 3 when the
    # toolkit was loaded all the same).
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    run = subprocess.run([peer, mode, page, out], capture_output=True, check=False, timeout=600, env=env)
    return run.returncode, run.stderr.decode("utf-8", "replace")


def run(argv):
    peer = argv[1]
    count = int(argv[2]) if len(argv) > 2 else 25
    try:
        import bs4
        import html5lib
        import lxml.html as lxml_html
    except ImportError:
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
                os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + argv[1:])
        print("python3-bs4, python3-html5lib or python3-lxml is missing: skipped")
        return 77
    warnings.filterwarnings("ignore", category=bs4.XMLParsedAsHTMLWarning)
    if not shutil.which("xmllint"):
        print("xmllint (libxml2-utils) is missing: skipped")
        return 77
    pages = []
    for filing in FILINGS:
        if not os.path.isfile(filing):
            print("the filing %s is missing" % filing)
            return 1
        pages.append(filing)
    for manual in MANUALS:
        if os.path.isdir(manual):
            pages += sample(manual, count)
        else:
            print("%s is missing: not checked" % manual)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for i, page in enumerate(pages):
            with open(page, "rb") as f:
                source = f.read()
            # The filings declare UTF-8 only in their XML declaration.
            clean_mode = "clean-utf8" if page in FILINGS else "clean"
            for mode in (clean_mode, "layout"):
                out = os.path.join(work, "%04d-%s-%s" % (i, mode, os.path.basename(page)))
                code, log = convert(peer, mode, page, out)
                if code != 0:
                    failures += 1
                    print("%s (%s): ended with %d: %s" % (page, mode, code, log[-300:]))
                    continue
                with open(out, "rb") as f:
                    output = f.read()
                OUTPUT_VALUES.clear()
                found = []
                before = visible_text(source, bs4, OUTPUT_VALUES, found=found)
                # The tidy copy starts after the head, with the source's
                # bytes and without its charset declaration.
                after = visible_text(output, bs4, encoding=found[0] if mode == "layout" else None)
                if before != after:
                    failures += 1
                    print("%s (%s): visible text differs %s" % (page, mode, differ_at(before, after)))
                if mode == "layout":
                    a, b = element_counts(source, lxml_html), element_counts(output, lxml_html)
                    if a != b:
                        failures += 1
                        print("%s (layout): element counts differ: %s / %s" % (page, dict(a - b), dict(b - a)))
                    continue
                if not html5lib_parses(output, html5lib):
                    failures += 1
                    print("%s: html5lib cannot parse the output" % page)
                new = xmllint_errors(out) - xmllint_errors(page)
                if new:
                    failures += 1
                    print("%s: new xmllint errors: %s" % (page, new))
                for field in FIELD.findall(source):
                    if field not in output:
                        failures += 1
                        print("%s: field %r not passed" % (page, field[:80]))
    print("%d pages converted; %d failures" % (len(pages), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
