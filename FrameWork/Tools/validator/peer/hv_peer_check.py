#!/usr/bin/python3
"""The validator's findings against independent peers.

Characters and entities: Python's html.parser reads each document (outside
SCRIPT, STYLE and TITLE, whose content the validator passes over, and outside
comments, which have checks of their own), html.entities knows the HTML 4
entity names and unicodedata the private-use code points. Every raw markup
character, control character, DEL and character above 127 in text, and every
unknown, control, private-use or out-of-range entity, is listed by kind, value
and line; the validator's list must be the same, finding for finding.

Elements and attributes: OpenSP's onsgmls -s with the HTML 4.01 DTDs of
w3c-sgml-lib lists undefined elements and attributes; the validator's list
must be the same set.

A document whose head declares UTF-8 is read as UTF-8 (one character, one
finding); others as bytes. Every difference is in KNOWN with its reason.

Usage: hv_peer_check.py <hv_peer> <test data folder>. Exit 77 when onsgmls
or the DTDs are missing.
"""
import collections
import html.entities
import html.parser
import os
import re
import shutil
import subprocess
import sys
import unicodedata

CATALOG = "/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc"
LONGEST_LINE = 0xFFFFF  # the document model's longest line, in bytes
ENTITIES = 0x404  # HTML 4.01 Transitional with character entities checked
EDGAR = "--edgar"

# (document, kind, value, line) -> reason; "ours" or "peer" says who lists it.
KNOWN = {
    ("peer_chars.htm", "peer", ("escape", ord("<"), 8)):
        "the SGML tokenizer reads '<' followed by white space as the start of a tag ('< y here.</P>'), "
        "reported as a tag error, where html.parser keeps it as text",
    ("peer_chars.htm", "peer", ("unknown entity", "D.", 11)):
        "html.parser takes '.' into an entity name ('R&D.'); the tokenizer ends the name at the first character "
        "that is neither a letter nor a digit",
    ("peer_chars.htm", "ours", ("unknown entity", "D", 11)): "the same entity as html.parser's 'D.'",
    ("peer_b.htm", "peer", ("undefined element", "blink", 7)):
        "the validator's HTML 4.0 Transitional tables also hold the browsers' proprietary names (BLINK, WRAP)",
    ("peer_b.htm", "peer", ("undefined attribute", "wrap", 10)):
        "the validator's HTML 4.0 Transitional tables also hold the browsers' proprietary names (BLINK, WRAP)",
}

CHARACTER_DOCUMENTS = [
    ("validator/peer_chars.htm", [], ENTITIES),
    ("validator/peer_chars_utf8.htm", [], ENTITIES),
    ("validator/peer_a.htm", [], ENTITIES),
    ("validator/peer_b.htm", [], ENTITIES),
    ("validator/peer_c.htm", [], ENTITIES),
    ("ixbrl/clorox-2022-10-K/clx-20220630_d2.htm", [EDGAR], 0),
    ("ixbrl/workiva-2023-8-K/exhibit31abylawsofworkivai.htm", [EDGAR], 0),
    ("ixbrl/workiva-2023-8-K/exhibit31bbylawsofworkivai.htm", [EDGAR], 0),
]
ELEMENT_DOCUMENTS = ["validator/peer_a.htm", "validator/peer_b.htm", "validator/peer_c.htm",
                     "validator/peer_attributes.htm"]


def declares_utf8(data):
    head = data[:4096].decode("latin-1").lower()
    xml = re.match(r"\s*<\?xml([^?]*)\?>", head)
    if xml:
        encoding = re.search(r"encoding\s*=\s*[\"']?([a-z0-9_-]+)", xml.group(1))
        if not encoding or encoding.group(1) in ("utf-8", "utf8"):
            return True
    return re.search(r"charset\s*=\s*[\"']?\s*utf-?8", head) is not None


class CharacterPeer(html.parser.HTMLParser):
    """Lists the offending characters and entities of a document's text."""

    SKIPPED = ("script", "style", "title")

    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.found = collections.Counter()
        self.skip = None

    def handle_starttag(self, tag, attrs):
        if tag in self.SKIPPED and self.skip is None:
            self.skip = tag

    def handle_endtag(self, tag):
        if tag == self.skip:
            self.skip = None

    def handle_data(self, data):
        if self.skip:
            return
        line = self.getpos()[0]
        for ch in data:
            code = ord(ch)
            if 0xDC80 <= code <= 0xDCFF:  # a byte that was not UTF-8
                code -= 0xDC00
            if ch == "\n":
                line += 1
            elif ch in "&<>":
                self.found[("escape", code, line)] += 1
            elif code < 32 and ch not in "\t\r\f":
                self.found[("control", code, line)] += 1
            elif code == 127:
                self.found[("del", code, line)] += 1
            elif code >= 128:
                self.found[("non-ascii", code, line)] += 1

    def handle_entityref(self, name):
        if self.skip:
            return
        if name not in html.entities.name2codepoint:
            self.found[("unknown entity", name, self.getpos()[0])] += 1

    def handle_charref(self, name):
        if self.skip:
            return
        line = self.getpos()[0]
        try:
            value = int(name[1:], 16) if name[:1] in "xX" else int(name)
        except ValueError:
            self.found[("unknown entity", name, line)] += 1
            return
        if value < 32 and value != 9:
            self.found[("control entity", value, line)] += 1
        elif value > 0x10FFFF:
            self.found[("out of range", value, line)] += 1
        elif unicodedata.category(chr(value)) == "Co":
            self.found[("private use", value, line)] += 1


def python_characters(path):
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("utf-8", "surrogateescape") if declares_utf8(data) else data.decode("latin-1")
    peer = CharacterPeer()
    peer.feed(text)
    peer.close()
    return peer.found


def entity_value(text):
    m = re.fullmatch(r"&#([xX][0-9a-fA-F]+|[0-9]+);?", text)
    if not m:
        return None
    digits = m.group(1)
    return int(digits[1:], 16) if digits[:1] in "xX" else int(digits)


def our_findings(hv_peer, documents, options):
    """Runs the validator; gives {path: [(line, text)]} with lines from 1."""
    run = subprocess.run([hv_peer] + options + documents, capture_output=True)
    out, current = {}, None
    for raw in run.stdout.decode("latin-1").splitlines():
        if raw.startswith("FILE "):
            current = raw[5:]
            out[current] = []
        elif raw.startswith("RESULT "):
            if raw != "RESULT 0":
                print(f"{current}: the validation answered {raw[7:]}")
                out[current].append((-1, "FAILED"))
        elif current is not None:
            parts = raw.split("\t", 3)
            if len(parts) == 4:
                out[current].append((int(parts[0]) + 1, parts[3].strip()))
    for document in documents:
        if document not in out:
            print(f"{document}: not validated (exit {run.returncode})")
            out[document] = [(-1, "FAILED")]
    return out


def our_characters(lines):
    found = collections.Counter()
    for line, text in lines:
        if text == "FAILED":
            found[("failed", 0, 0)] += 1
        for pattern, kind in ((r"Non-ASCII character '(\d+)' in word '(.*)' must", "non-ascii"),
                              (r"Control character (\d+) in word '(.*)' \(may", "control"),
                              (r"ASCII character (127) in word '(.*)' is an invalid", "del")):
            m = re.search(pattern, text)
            if m and not m.group(2).startswith("<!--"):
                found[(kind, int(m.group(1)), line)] += 1
        m = re.search(r"HTML escape character '(.)' in word", text)
        if m:
            found[("escape", ord(m.group(1)), line)] += 1
        m = re.search(r"Control character (\d+) in space sequence", text)
        if m:
            found[("control", int(m.group(1)), line)] += 1
        m = re.search(r"Unknown or ill formed character entity '&(.*?);?'$", text) or \
            re.search(r"Error in character entity: &(.*?);?$", text)
        if m:
            found[("unknown entity", m.group(1), line)] += 1
        for pattern, kind in ((r'^\w+: "(.*)" is a private use UNICODE', "private use"),
                              (r'^\w+: "(.*)" is out of range for UNICODE', "out of range"),
                              (r'^\w+: Control character "(.*)" may not display', "control entity")):
            m = re.search(pattern, text)
            if m:
                found[(kind, entity_value(m.group(1)), line)] += 1
    return found


def onsgmls_elements(path):
    env = dict(os.environ, SGML_CATALOG_FILES=CATALOG)
    run = subprocess.run(["onsgmls", "-s", os.path.basename(path)], cwd=os.path.dirname(path), env=env,
                         capture_output=True)
    found = set()
    for raw in run.stdout.decode("latin-1").splitlines() + run.stderr.decode("latin-1").splitlines():
        m = re.match(r"^onsgmls:[^:]+:(\d+):(\d+):E: (.*)$", raw)
        if not m:
            continue
        line, text = int(m.group(1)), m.group(3)
        e = re.search(r'element "([^"]+)" undefined', text)
        a = re.search(r'there is no attribute "([^"]+)"', text)
        if e:
            found.add(("undefined element", e.group(1).lower(), line))
        elif a:
            found.add(("undefined attribute", a.group(1).lower(), line))
    return found


def our_elements(lines):
    found = set()
    for line, text in lines:
        if text == "FAILED":
            found.add(("failed", "", 0))
        m = re.search(r"Element not in specified DTD: ([^/].*)$", text) or \
            re.search(r'Element "([^"/]+)" not defined in', text)
        if m:
            found.add(("undefined element", m.group(1).lower(), line))
        m = re.search(r"Unknown attribute: (.+)$", text) or \
            re.search(r'Attribute "([^"]+)" not defined for element', text)
        if m:
            found.add(("undefined attribute", m.group(1).lower(), line))
    return found


def without_lines(found):
    out = collections.Counter()
    for (kind, value, _), count in found.items():
        out[(kind, value)] += count
    return out


def compare(name, ours, peers, shown):
    problems = []
    ours_c = collections.Counter(ours)
    peers_c = collections.Counter(peers)
    for side, extra in (("ours", ours_c - peers_c), ("peer", peers_c - ours_c)):
        for item, count in sorted(extra.items(), key=str):
            if (name, side, item) in KNOWN:
                continue
            problems.append(f"{name} {shown}: only {side}: {item} x{count}")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    hv_peer, data = sys.argv[1], sys.argv[2]
    if not shutil.which("onsgmls") or not os.path.exists(CATALOG):
        print("onsgmls or w3c-sgml-lib is not installed")
        return 77
    problems, counted = [], 0
    for document, options, flags in CHARACTER_DOCUMENTS:
        path = os.path.join(data, document)
        if not os.path.exists(path):
            problems.append(f"{document}: missing")
            continue
        ours = our_characters(our_findings(hv_peer, [path], options + ["--flags", str(flags)])[path])
        peers = python_characters(path)
        counted += sum(peers.values())
        with open(path, "rb") as f:
            longest = max(len(line) for line in f.read().split(b"\n"))
        if longest > LONGEST_LINE:
            # The document model splits a longer line into several: the
            # findings are compared without their lines.
            ours, peers = without_lines(ours), without_lines(peers)
        problems += compare(os.path.basename(path), ours, peers, "characters")
    for document in ELEMENT_DOCUMENTS:
        path = os.path.join(data, document)
        ours = our_elements(our_findings(hv_peer, [path], [])[path])
        peers = onsgmls_elements(path)
        counted += len(peers)
        if not peers:
            problems.append(f"{document}: onsgmls found nothing")
        problems += compare(os.path.basename(path), ours, peers, "elements")
    for p in problems:
        print(p)
    print(f"{counted} peer findings compared, {len(problems)} unexplained differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
