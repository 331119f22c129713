#!/usr/bin/env python3
"""Compares the context scanner's stack with html5lib over Python's HTML manual.

For every fifth page of Debian's python3.11-doc (sorted by path), up to ten
text positions (a letter right after a tag) are sampled. At each, the scanner
(html_file_scan_peer) gives the element names on its stack; html5lib
(python3-html5lib) parses a copy of the page with a marker word at the
position and gives the ancestors of the text node that holds it. The two
lists must be equal, or differ in a way that one of the scanner's element
rules explains; each difference is counted under its rule and a few examples
are printed. A difference that no rule explains fails the check.
Usage: html_file_scan_peer_check.py path/to/html_file_scan_peer [folder] [-v]
(exit 77: peers missing)
"""
import os
import re
import subprocess
import sys
import tempfile

DOCS = "/usr/share/doc/python3.11/html"
MARK = "QqZxMarkZxQq"
SAMPLES_PER_PAGE = 10

# Elements the scanner keeps on its stack when their start tag is read.
PUSHED = set("""a abbr acronym b big blink button cite code del dfn em embed font i ins kbd label legend object q
r s samp small span strike strong sub sup tt u var address blockquote caption center dd dir div dl dt fieldset
form h1 h2 h3 h4 h5 h6 li menu noframes noscript ol pre td th ul p applet frame frameset iframe map optgroup
option script select table tbody textarea tfoot thead tr html head style title body""".split())
# Inline elements whose end tag is refused when structure lies above them.
INLINE_END = set("""abbr acronym b big blink cite code dfn em embed font i kbd object q s samp small span strike
strong sub sup tt u var""".split())
# Formatting elements html5lib reopens after a block boundary.
FORMATTING = set("a b big code em font i nobr s small strike strong tt u".split())


def sample(folder, step=5):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith(".html")]
    return sorted(pages)[::step]


def positions(data):
    """Byte offsets of a letter right after a '>' (text that follows a tag)."""
    found = [m.start(1) for m in re.finditer(rb">([A-Za-z])", data)]
    if len(found) <= SAMPLES_PER_PAGE:
        return found
    step = len(found) / SAMPLES_PER_PAGE
    return [found[int(i * step)] for i in range(SAMPLES_PER_PAGE)]


def line_column(data, offset):
    line = data.count(b"\n", 0, offset)
    start = data.rfind(b"\n", 0, offset) + 1
    return line, offset - start


def html5lib_ancestors(html5lib, data, offset):
    """The tag names from the root to the element holding the marker, or None."""
    text = data[:offset] + MARK.encode() + data[offset:]
    root = html5lib.parse(text, treebuilder="etree", namespaceHTMLElements=False)
    parents = {child: parent for parent in root.iter() for child in parent}
    for element in root.iter():
        if not isinstance(element.tag, str):
            continue
        holder = None
        if element.text and MARK in element.text:
            holder = element
        elif element.tail and MARK in element.tail:
            holder = parents.get(element)
        if holder is not None:
            chain = []
            while holder is not None:
                chain.append(holder.tag)
                holder = parents.get(holder)
            return list(reversed(chain))
    return None


def peer_stacks(peer, page, data, offsets, scratch):
    """The scanner's stacks at the offsets, one per offset, and None; or None
    and what went wrong.

    The peer reads a private copy of the page: the manual's files are read by
    other checks at the same time, and one of those may hold a page in a way
    that keeps another open out. All of the peer's output is read (to its end
    of file) and taken only when it exited with 0 and gave one stack for each
    position; otherwise its exit status and its own error text are the
    answer."""
    copy = os.path.join(scratch, "page.html")
    with open(copy, "wb") as f:
        f.write(data)
    request = "".join("%d %d\n" % line_column(data, o) for o in offsets)
    try:
        out = subprocess.run([peer, copy], input=request.encode(), capture_output=True, check=False, timeout=600)
    except subprocess.TimeoutExpired:
        return None, "no answer within 600 s"
    errors = out.stderr.decode("utf-8", "replace").strip()
    if out.returncode != 0:
        how = "killed by signal %d" % -out.returncode if out.returncode < 0 else "exit code %d" % out.returncode
        return None, "%s%s" % (how, ": " + errors if errors else "")
    stacks = out.stdout.decode("utf-8", "replace").splitlines()
    if len(stacks) != len(offsets):
        return None, "%d stacks for %d positions%s" % (len(stacks), len(offsets), ": " + errors if errors else "")
    return stacks, None


def explain(ours, theirs):
    """The element rule that explains a difference, or None."""
    # html5lib adds the elements a document leaves out (html, head, body,
    # tbody); the scanner pushes only the tags it reads.
    implied = [t for t in theirs if t in ours or t not in ("html", "head", "body", "tbody")]
    if implied == ours:
        return "only tags read are pushed (implied html, head, body, tbody)"
    # Elements without a rule (HTML5 sectioning and the like) are not pushed.
    ruled = [t for t in implied if t in PUSHED]
    if ruled == ours:
        return "elements without a rule are not pushed"
    # A P is ended only by a P start (or an end tag that pops it); html5lib
    # also ends it at a block start, so the scanner keeps it open.
    if [t for t in ours if t != "p"] == [t for t in ruled if t != "p"]:
        return "P implied end: only a P start, and end tags, close a P"
    # Formatting elements that html5lib closes and reopens, or an inline end
    # tag refused because structure stands above its match.
    if [t for t in ours if t not in FORMATTING | INLINE_END] == \
            [t for t in ruled if t not in FORMATTING | INLINE_END]:
        return "inline rule: an inline end tag does not close structure above it"
    # List items and cells end implicitly in both, but at different places.
    trim = {"p", "li", "dd", "dt", "td", "th", "tr", "option"}
    if [t for t in ours if t not in trim | FORMATTING | INLINE_END] == \
            [t for t in ruled if t not in trim | FORMATTING | INLINE_END]:
        return "LI, DD, DT and cell implied ends"
    return None


def run(argv):
    verbose = "-v" in argv
    argv = [a for a in argv if a != "-v"]
    peer = argv[1]
    folder = argv[2] if len(argv) > 2 else DOCS
    try:
        import html5lib
    except ImportError:
        # python3-html5lib belongs to Debian's own interpreter.
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
                os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + sys.argv[1:])
        print("python3-html5lib is missing: skipped")
        return 77
    if not os.path.isdir(folder):
        print(folder + " is missing (python3.11-doc): skipped")
        return 77
    with tempfile.TemporaryDirectory(prefix="html_file_scan_peer.") as scratch:
        return compare(html5lib, peer, folder, scratch, verbose)


def compare(html5lib, peer, folder, scratch, verbose):
    equal = 0
    explained = {}
    examples = {}
    unexplained = []
    compared = 0
    for page in sample(folder):
        with open(page, "rb") as f:
            data = f.read()
        offsets = positions(data)
        if not offsets:
            continue
        stacks, failure = peer_stacks(peer, page, data, offsets, scratch)
        if failure:
            print("PEER FAILED %s: %s" % (page, failure))
            return 1
        for offset, stack in zip(offsets, stacks):
            theirs = html5lib_ancestors(html5lib, data, offset)
            if theirs is None:
                continue  # the marker fell into a comment, script or attribute
            compared += 1
            ours = stack.split()
            if ours == theirs:
                equal += 1
                continue
            reason = explain(ours, theirs)
            if reason is None:
                unexplained.append((page, offset, " ".join(ours), " ".join(theirs)))
                continue
            explained[reason] = explained.get(reason, 0) + 1
            examples.setdefault(reason, []).append((page, offset, " ".join(ours), " ".join(theirs)))
    print("positions compared: %d, equal: %d" % (compared, equal))
    for reason, count in sorted(explained.items(), key=lambda item: -item[1]):
        print("  %5d  %s" % (count, reason))
        for page, offset, ours, theirs in examples[reason][: 3 if verbose else 1]:
            print("         %s @%d\n           scanner:  %s\n           html5lib: %s" %
                  (os.path.relpath(page, folder), offset, ours, theirs))
    for page, offset, ours, theirs in unexplained[:20]:
        print("UNEXPLAINED %s @%d\n  scanner:  %s\n  html5lib: %s" % (page, offset, ours, theirs))
    if compared == 0:
        print("nothing compared")
        return 1
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
