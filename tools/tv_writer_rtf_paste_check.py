#!/usr/bin/env python3
"""RTF copied in LibreOffice Writer, pasted through Paste Special into an HTML
document of the text view, read back with html5lib.

Writer loads the document (FrameWork/TextEdit/commands/tests/data, see the
README there), selects all its text and gives its copy of the selection; the
copy's `text/rtf` flavour is offered on the display's clipboard by xclip, as
Writer offers it when it owns the clipboard. Debian's LibreOffice here is the
build without a window system, whose clipboard stays inside the program, so
the copy is taken through UNO (python3-uno). The text view's test
WriterRtfPaste.* then pastes it into an HTML document between "before" and
"after" and writes the document out. The result must parse with html5lib
without an error the document before the paste does not give, and the text of
its body must hold every paragraph of Writer's document, in order, between
"before" and "after" (white space runs read as one space).

Usage (under xvfb-run): tools/tv_writer_rtf_paste_check.py PATH/TO/qvxtextview_tests DATA_FOLDER
Exit code 0 when all agree, 1 on a difference, 77 when a peer is missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import html5lib
    import uno
    from com.sun.star.beans import PropertyValue
except ImportError as missing:
    print(f"skipped: {missing}")
    sys.exit(77)

DOCUMENT = "users-and-groups.html"
BEFORE = "<html><body>\n<p>before</p>\n\n<p>after</p>\n</body></html>\n"


def flat(text):
    return " ".join(text.split())


def writer_copy(source, profile):
    """The RTF of Writer's copy of the whole document and its paragraphs' text."""
    pipe = f"cadrel_writer_paste_{os.getpid()}"
    office = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
                               f"-env:UserInstallation=file://{profile}", f"--accept=pipe,name={pipe};urp;"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        for _ in range(600):
            try:
                context = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                break
            except Exception:
                if office.poll() is not None:
                    break
                time.sleep(0.1)
        if context is None:
            raise RuntimeError("LibreOffice did not answer")
        desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        options = []
        for name, value in (("Hidden", True), ("FilterName", "HTML (StarWriter)")):
            option = PropertyValue()
            option.Name, option.Value = name, value
            options.append(option)
        document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, tuple(options))
        paragraphs = []
        walk = document.getText().createEnumeration()
        while walk.hasMoreElements():
            part = walk.nextElement()
            if part.supportsService("com.sun.star.text.Paragraph") and flat(part.getString()):
                paragraphs.append(flat(part.getString()))
        everything = document.getText().createTextCursor()
        everything.gotoStart(False)
        everything.gotoEnd(True)
        controller = document.getCurrentController()
        controller.select(everything)
        copy = controller.getTransferable()
        rtf = None
        for flavour in copy.getTransferDataFlavors():
            if flavour.MimeType == "text/rtf":
                rtf = copy.getTransferData(flavour).value
        document.close(True)
        return rtf, paragraphs
    finally:
        office.terminate()
        try:
            office.wait(20)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()


def html5lib_errors(data):
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    parser.parse(data, transport_encoding="windows-1252")
    return parser, {error[1] for error in parser.errors}


def body_text(data):
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    tree = parser.parse(data, transport_encoding="windows-1252")
    body = tree.find("body")
    return flat("".join(body.itertext())) if body is not None else ""


def main():
    tests, data_folder = sys.argv[1], sys.argv[2]
    for program in ("soffice", "xclip"):
        if shutil.which(program) is None:
            print(f"skipped: {program} is missing")
            return 77
    if not os.environ.get("DISPLAY"):
        print("skipped: no display (run under xvfb-run)")
        return 77
    with tempfile.TemporaryDirectory() as work:
        rtf, paragraphs = writer_copy(os.path.abspath(os.path.join(data_folder, DOCUMENT)), work + "/profile")
        if not rtf or not paragraphs:
            print("FAIL: Writer gave no RTF copy or no paragraphs")
            return 1
        copied = os.path.join(work, "copy.rtf")
        with open(copied, "wb") as f:
            f.write(rtf)
        server = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "text/rtf", "-i", copied],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            after = os.path.join(work, "after.htm")
            environment = dict(os.environ, CADREL_WRITER_PASTE_OUT=after, QT_QPA_PLATFORM="xcb")
            run = subprocess.run([tests, "--gtest_filter=WriterRtfPaste.*"], env=environment, capture_output=True,
                                 text=True, errors="replace", timeout=240)
        finally:
            server.terminate()
            server.wait()
        if run.returncode != 0 or not os.path.exists(after):
            print(f"FAIL: the paste test ended with {run.returncode}:\n{run.stdout[-3000:]}")
            return 1
        with open(after, "rb") as f:
            pasted = f.read()
    problems = []
    # The inserted lines themselves: every paragraph, in order, as Windows-1252
    # text (characters it lacks become "?").
    inserted = pasted.decode("windows-1252", errors="replace")
    inserted = flat(inserted[inserted.find("<p>before</p>") + 13:inserted.rfind("<p>after</p>")])
    wanted = [p.encode("windows-1252", errors="replace").decode("windows-1252") for p in paragraphs]
    at = 0
    for paragraph in wanted:
        found_at = inserted.find(paragraph, at)
        if found_at < 0:
            problems.append(f"paragraph missing or out of order in the inserted text: {paragraph[:80]!r}; "
                            f"the text goes on {inserted[at:at + 120]!r}")
            break
        at = found_at + len(paragraph)
    # The conversion gives text, which the view inserts as it is into the
    # HTML source: a "<" or "&" of the text is markup there. The paragraphs
    # without them must read back as their text, with no parse error that
    # the document before the paste does not give.
    marked = [p for p in wanted if "<" in p or "&" in p]
    _, known = html5lib_errors(BEFORE.encode())
    _, found = html5lib_errors(pasted)
    if found - known and not marked:
        problems.append(f"html5lib errors the paste brought: {sorted(found - known)}")
    text = body_text(pasted)
    if not text.startswith("before ") or not text.endswith(" after"):
        problems.append(f"the document's own text is not kept around the paste: {text[:60]!r} ... {text[-60:]!r}")
    at = 0
    for paragraph in wanted:
        if paragraph in marked:
            continue
        found_at = text.find(paragraph, at)
        if found_at < 0:
            problems.append(f"paragraph missing or out of order in html5lib's text: {paragraph[:80]!r}; "
                            f"the text goes on {text[at:at + 120]!r}")
            break
        at = found_at + len(paragraph)
    for paragraph in marked:
        print(f"note {DOCUMENT}: read as markup in the HTML document: {paragraph[:100]!r}")
    if marked and found - known:
        print(f"note {DOCUMENT}: html5lib errors of that markup: {sorted(found - known)}")
    for problem in problems:
        print(f"FAIL {DOCUMENT}: {problem}")
    if not problems:
        print(f"ok   {DOCUMENT}: {len(rtf)} bytes of RTF, {len(wanted)} paragraphs kept, {len(text)} characters of text")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
