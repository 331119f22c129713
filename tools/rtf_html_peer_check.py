#!/usr/bin/env python3
"""Peer check of the RTF and text converters to HTML over real documents.

RTF: an evenly spread sample of Debian's HTML manuals (python3.11-doc,
postgresql-doc-15) is written as RTF by LibreOffice (soffice --headless
--convert-to rtf) and converted by rtf_html_peer:
- the HTML draws no tidy error and parses with html5lib;
- its visible text (bs4, white space folded) equals LibreOffice's own text
  export of the same RTF (soffice --convert-to txt), accents and symbols
  included; unrtf --text's likeness is reported beside it;
- every picture file written beside the HTML decodes with identify;
- the ANSI print image (rtf_html_peer print) holds the words of the text
  export in order, or the same words where the wrapped lines of a table
  row's cells interleave (border lines aside; characters Windows-1252
  lacks are "?" on both sides), no line passes the 2000-column grid, and for
  Windows-1252 text the UTF-16 print image converted with iconv equals it.
Text: Debian changelogs and /usr/share/common-licenses, as they are and as
UTF-16 copies made with iconv: in the preformatted mode the PRE content,
unescaped, equals the input with its tabs expanded.
Usage: rtf_html_peer_check.py path/to/rtf_html_peer [pages per manual]
(exit 77: a peer or the data is missing)
"""
import collections
import difflib
import glob
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import warnings

MANUALS = ["/usr/share/doc/python3.11/html", "/usr/share/doc/postgresql-doc-15/html"]
LICENSES = "/usr/share/common-licenses"
# Characters of the symbol fonts that LibreOffice's text export shows as
# their Unicode look-alikes (OpenSymbol's private-use bullets and dashes).
SYMBOL_LOOKALIKES = {0xE008: "\u2022", 0xE009: "\u25E6", 0xE00A: "\u25A0", 0xE00B: "\u25AA", 0xE00C: "\u25A1"}


def skip(reason):
    print("skipped: " + reason)
    sys.exit(77)


# List labels: LibreOffice's text export draws each list level's bullet from
# the list table again, where the RTF's own label text may name another
# bullet; the bullets count as one.
BULLETS = str.maketrans({"\u25E6": "\u2022", "\u25AA": "\u2022", "\u25A0": "\u2022", "\u25A1": "\u2022"})


def folded(text):
    return " ".join(text.split())


def visible_text(path):
    from bs4 import BeautifulSoup
    with open(path, "rb") as f:
        soup = BeautifulSoup(f.read(), "html5lib")
    for tag in soup(["head", "title"]):
        tag.decompose()
    return folded(soup.get_text())


def first_difference(ours, theirs):
    a, b = ours.split(" "), theirs.split(" ")
    for op in difflib.SequenceMatcher(None, a, b, autojunk=False).get_opcodes():
        if op[0] != "equal":
            return "%s: %r / %r" % (op[0], " ".join(a[op[1]:op[2]])[:120], " ".join(b[op[3]:op[4]])[:120])
    return ""


def sample(folder, count):
    pages = sorted(p for p in glob.glob(os.path.join(folder, "**", "*.html"), recursive=True)
                   if os.path.getsize(p) < 400000)
    if not pages:
        return []
    step = max(1, len(pages) // count)
    return pages[::step][:count]


def office(work, arguments, files):
    """Runs LibreOffice on its own profile in the work folder, a few files a
    run: a LibreOffice already running for the user (or another test) would
    otherwise take the files over or hold the profile's lock, and a run that
    stalls costs one batch, which is tried once more, not the whole check."""
    profile = "file://" + os.path.join(work, "office-profile")
    if not os.path.isdir(os.path.join(work, "office-profile")):
        # A new profile's first start sets itself up and converts only part
        # of what it was given.
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--terminate_after_init"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
    for start in range(0, len(files), 8):
        batch = files[start:start + 8]
        for attempt in range(2):
            try:
                subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--norestore"] + arguments
                               + batch, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
                break
            except subprocess.TimeoutExpired:
                print("LibreOffice stalled on %s; %s" % (os.path.basename(batch[0]),
                                                        "trying again" if attempt == 0 else "giving up on the batch"))


def check_rtf(peer, work, count):
    pages = []
    for manual in MANUALS:
        pages += sample(manual, count)
    if not pages:
        skip("the Debian manuals are missing")
    # Names made unique: manuals repeat page names.
    source = os.path.join(work, "html")
    os.makedirs(source)
    copies = []
    for n, page in enumerate(pages):
        # Pictures the page links are copied along, so LibreOffice embeds them.
        target = os.path.join(source, "page%03d.html" % n)
        shutil.copy(page, target)
        copies.append(target)
        for linked in ("_images", "_static", "../_images", "../_static"):
            images = os.path.normpath(os.path.join(os.path.dirname(page), linked))
            target_images = os.path.normpath(os.path.join(source, linked))
            if os.path.isdir(images) and not os.path.isdir(target_images) and target_images.startswith(work):
                shutil.copytree(images, target_images)
    rtf = os.path.join(work, "rtf")
    office(work, ["--infilter=HTML (StarWriter)", "--convert-to", "rtf:Rich Text Format", "--outdir", rtf], copies)
    documents = sorted(glob.glob(os.path.join(rtf, "*.rtf")))
    if not documents:
        skip("LibreOffice wrote no RTF")
    if len(documents) < len(copies):
        print("LibreOffice wrote %d of %d RTF documents" % (len(documents), len(copies)))
    txt = os.path.join(work, "txt")
    office(work, ["--convert-to", "txt:Text (encoded):UTF8", "--outdir", txt], documents)
    import html5lib
    failures = 0
    equal = 0
    print_equal = 0
    pictures = 0
    for document in documents:
        name = os.path.splitext(os.path.basename(document))[0]
        out_folder = os.path.join(work, "out", name)
        os.makedirs(out_folder)
        html = os.path.join(out_folder, name + ".htm")
        run = subprocess.run([peer, "rtf", document, html], capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            print("FAIL %s: the conversion failed: %s" % (name, run.stderr.strip()))
            failures += 1
            continue
        tidy = subprocess.run(["tidy", "-q", "-e", html], capture_output=True, text=True)
        if tidy.returncode >= 2:
            print("FAIL %s: tidy errors:\n%s" % (name, tidy.stderr[:2000]))
            failures += 1
        with open(html, "rb") as f:
            html5lib.HTMLParser(strict=False).parse(f.read())
        ours = visible_text(html)
        text_file = os.path.join(txt, name + ".txt")
        with open(text_file, encoding="utf-8-sig") as f:
            theirs = folded(f.read())
        ours_mapped = "".join(SYMBOL_LOOKALIKES.get(ord(c), c) for c in ours).translate(BULLETS)
        theirs = theirs.translate(BULLETS)
        unrtf = subprocess.run(["unrtf", "--text", document], capture_output=True, timeout=600, cwd=out_folder)
        unrtf_text = folded(unrtf.stdout.decode("utf-8", "replace").split("-----------------", 1)[-1])
        likeness = difflib.SequenceMatcher(None, unrtf_text, theirs, autojunk=False).quick_ratio()
        if ours_mapped == theirs:
            equal += 1
            print("ok   %s: %d characters (unrtf --text likeness %.3f)" % (name, len(ours), likeness))
        else:
            failures += 1
            print("FAIL %s: text differs (%d / %d characters; unrtf likeness %.3f): %s"
                  % (name, len(ours), len(theirs), likeness, first_difference(ours_mapped, theirs)))
        print_failures = check_print_image(peer, document, out_folder, text_file)
        failures += print_failures
        if not print_failures:
            print_equal += 1
        for picture in glob.glob(os.path.join(out_folder, "image*")):
            pictures += 1
            if subprocess.run(["identify", picture], capture_output=True).returncode != 0:
                print("FAIL %s: picture %s does not decode" % (name, os.path.basename(picture)))
                failures += 1
    print("RTF: %d of %d documents with equal text, %d with equal print-image words, %d pictures"
          % (equal, len(documents), print_equal, pictures))
    return failures


def check_print_image(peer, document, out_folder, text_file):
    """The words of the ANSI print image against the text export; failures."""
    name = os.path.splitext(os.path.basename(document))[0]
    ansi = os.path.join(out_folder, name + ".pi")
    wide = os.path.join(out_folder, name + ".u16")
    for form, target in (("ansi", ansi), ("unicode", wide)):
        run = subprocess.run([peer, "print", document, target, form], capture_output=True, text=True, timeout=600)
        if run.returncode != 0:
            print("FAIL %s: the print image (%s) failed: %s" % (name, form, run.stderr.strip()))
            return 1
    with open(ansi, "rb") as f:
        data = f.read()
    failures = 0
    if max(len(line) for line in data.split(b"\r\n")) > 2000:
        print("FAIL %s: a print-image line passes the grid" % name)
        failures += 1
    with open(text_file, encoding="utf-8-sig") as f:
        theirs_text = f.read().translate(BULLETS)
    # Zero-width spaces are break chances: the print image writes a space.
    for zero_width in "\u200b\u200c\u200d\u2060\ufeff":
        theirs_text = theirs_text.replace(zero_width, " ")
    theirs_text = theirs_text.encode("cp1252", "replace").decode("cp1252")
    # A picture is a "[PICTURE OMITTED]" note in the print image and nothing
    # in the text export.
    ours_text = data.decode("cp1252", "replace").replace("[PICTURE OMITTED]", " ")
    ours = [w for w in ours_text.replace("\xa0", " ").split() if w.strip("-=./")]
    theirs = [w for w in theirs_text.replace("\xa0", " ").split() if w.strip("-=./")]
    # OpenSymbol's private-use bullets have no Windows-1252 form: "?" in the
    # print image, their look-alikes in the text export.
    unify = str.maketrans({ord(c): "?" for c in SYMBOL_LOOKALIKES.values()})
    ours = [w.translate(unify) for w in ours]
    theirs = [w.translate(unify) for w in theirs]
    if ours != theirs and collections.Counter(ours) == collections.Counter(theirs):
        # Cells of a row stand side by side: their wrapped lines interleave.
        likeness = difflib.SequenceMatcher(None, ours, theirs, autojunk=False).ratio()
        print("ok   %s: print-image words equal, their order differs in wrapped table rows (likeness %.4f)"
              % (name, likeness))
    elif ours != theirs:
        matcher = difflib.SequenceMatcher(None, ours, theirs, autojunk=False)
        first = next((op for op in matcher.get_opcodes() if op[0] != "equal"), None)
        print("FAIL %s: print-image words differ (%d / %d, likeness %.4f) at %s"
              % (name, len(ours), len(theirs), matcher.ratio(), first and (ours[first[1]:first[2]][:5], theirs[first[3]:first[4]][:5])))
        failures += 1
    converted = subprocess.run(["iconv", "-f", "UTF-16LE", "-t", "CP1252", wide], capture_output=True)
    if converted.returncode == 0 and converted.stdout != data:
        print("FAIL %s: the UTF-16 print image differs from the ANSI one" % name)
        failures += 1
    return failures


def expected_pre(text, tab):
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return "".join(line.expandtabs(tab) + "\n" for line in lines)


def check_text(peer, work):
    import html5lib
    sources = []
    for changelog in sorted(glob.glob("/usr/share/doc/*/changelog.Debian.gz"))[:40]:
        plain = os.path.join(work, "text", os.path.basename(os.path.dirname(changelog)) + ".changelog")
        os.makedirs(os.path.dirname(plain), exist_ok=True)
        with gzip.open(changelog, "rb") as f, open(plain, "wb") as out:
            out.write(f.read())
        sources.append(plain)
    # Copied into the work folder: the UTF-16 copies and the HTML are written
    # beside each source, never into the system's folder.
    for licence in sorted(p for p in glob.glob(os.path.join(LICENSES, "*")) if os.path.isfile(p)):
        plain = os.path.join(work, "text", os.path.basename(licence) + ".licence")
        os.makedirs(os.path.dirname(plain), exist_ok=True)
        shutil.copyfile(licence, plain)
        sources.append(plain)
    if not sources:
        skip("no text files")
    failures = 0
    checked = 0
    for source in sources:
        with open(source, "rb") as f:
            data = f.read()
        try:
            text = data.decode("utf-8")
        except UnicodeDecodeError:
            continue
        if "\x00" in text or "\x0c" in text:
            continue
        variants = [(source, "1")]
        wide = source + ".utf16"
        if subprocess.run(["iconv", "-f", "UTF-8", "-t", "UTF-16", source, "-o", wide]).returncode == 0:
            variants.append((wide, "0"))
        for tab in (8, 4):
            for path, utf8 in variants:
                html = path + ".%d.htm" % tab
                run = subprocess.run([peer, "text", path, html, "0", str(tab), utf8], capture_output=True, text=True)
                if run.returncode != 0:
                    print("FAIL %s: %s" % (path, run.stderr.strip()))
                    failures += 1
                    continue
                with open(html, "rb") as f:
                    document = html5lib.parse(f.read(), namespaceHTMLElements=False)
                pre = document.find(".//pre")
                content = "".join(pre.itertext()) if pre is not None else None
                checked += 1
                if content != expected_pre(text, tab):
                    failures += 1
                    print("FAIL %s (tab %d): the PRE content differs" % (path, tab))
    print("Text: %d conversions checked" % checked)
    return failures


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    peer = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    for tool in ("soffice", "tidy", "identify", "unrtf", "iconv"):
        if not shutil.which(tool):
            skip(tool + " is missing")
    try:
        import bs4  # noqa: F401
        import html5lib  # noqa: F401
    except ImportError:
        skip("python3-bs4 or python3-html5lib is missing")
    warnings.filterwarnings("ignore")
    work = tempfile.mkdtemp(prefix="rtf_html_peer_")
    try:
        failures = check_text(peer, work) + check_rtf(peer, work, count)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
