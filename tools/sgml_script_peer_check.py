#!/usr/bin/env python3
"""Checks the SGML group's HTML functions from scripts against their peers.

1. Pages: for every fifth page of Debian's python3.11-doc (sorted by path) a
   CadrelBasic script reads the title and META count (HTMLHeaderOpen,
   HTMLHeaderGetTitle, HTMLMetaGetItemCount), the linked objects
   (HTMLGetObjects) and the ids and names (HTMLGetNames); lxml must read the
   same title, META count, links (iterlinks, for the attributes the scanner
   collects) and ids and names (every NAME but META's).
2. Documents: scripts compose pages through HTML Writer Objects (paragraphs,
   styled and hanging paragraphs, links, images, page breaks, direct and
   managed tables with classes and styles, for HTML 5, HTML 4.01 and XHTML)
   and through HTML Style Objects; tidy -q -e and xmllint --html --noout must
   report no error in them.
Usage: sgml_script_peer_check.py path/to/CadrelBasic (exit 77: peers missing)
"""
import collections
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

DOCS = "/usr/share/doc/python3.11/html"
OBJECT_ATTRIBUTES = {"action", "archive", "background", "cite", "codebase", "data", "href", "longdesc",
                     "profile", "src", "usemap"}


def sample(folder, step=5):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith(".html")]
    return sorted(pages)[::step]


def collapse(text):
    return re.sub(r"[ \t\r\n]+", " ", text or "").strip()


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def run_script(program, text, folder, name):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    done = subprocess.run([program, path], capture_output=True, timeout=600)
    return done.stdout.decode("utf-8", "replace")


PAGE_SCRIPT = """
int main() {
  handle h;
  string rows[][];
  string t;
  int i;
%s
  return 0;
}
"""

PAGE_STEP = """
  printf("PAGE\\t%%s\\n", %(path)s);
  h = HTMLHeaderOpen(%(path)s);
  t = HTMLHeaderGetTitle(h);
  printf("TITLE\\t%%s\\n", t);
  printf("META\\t%%d\\n", HTMLMetaGetItemCount(h));
  CloseHandle(h);
  rows = HTMLGetObjects(%(path)s);
  for (i = 0; i < ArrayGetAxisDepth(rows); i++) {
    printf("OBJ\\t%%s\\t%%s\\t%%s\\n", rows[i]["Element"], rows[i]["Attribute"], rows[i]["URL"]);
  }
  rows = HTMLGetNames(%(path)s);
  for (i = 0; i < ArrayGetAxisDepth(rows); i++) {
    printf("NAME\\t%%s\\t%%s\\t%%s\\n", rows[i]["Element"], rows[i]["Attribute"], rows[i]["Name"]);
  }
"""


def ours_pages(program, pages, folder):
    steps = "".join(PAGE_STEP % {"path": quoted(p)} for p in pages)
    output = run_script(program, PAGE_SCRIPT % steps, folder, "pages.cx")
    found = {}
    current = None
    for line in output.splitlines():
        parts = line.rstrip("\r").split("\t")
        if parts[0] == "PAGE":
            current = found.setdefault(parts[1], {"title": "", "meta": -1, "objects": [], "names": []})
        elif current is None:
            continue
        elif parts[0] == "TITLE":
            current["title"] = collapse(html.unescape(parts[1] if len(parts) > 1 else ""))
        elif parts[0] == "META":
            current["meta"] = int(parts[1])
        elif parts[0] == "OBJ" and len(parts) == 4:
            current["objects"].append((parts[1].lower(), parts[2].lower(), html.unescape(parts[3]).strip()))
        elif parts[0] == "NAME" and len(parts) == 4:
            current["names"].append((parts[1].lower(), parts[2].lower(), html.unescape(parts[3]).strip()))
    return found


def lxml_page(path, lxml_html):
    root = lxml_html.parse(path, lxml_html.HTMLParser(encoding="utf-8")).getroot()
    title = root.find(".//title")
    objects = []
    for element, attribute, link, _ in root.iterlinks():
        if attribute in OBJECT_ATTRIBUTES and element.get(attribute) is not None:
            value = element.get(attribute).strip()
            if value:
                objects.append((element.tag.lower(), attribute, value))
    names = []
    for element in root.iter():
        if not isinstance(element.tag, str):
            continue
        for attribute in ("id", "name"):
            value = element.get(attribute)
            if value is None or (attribute == "name" and element.tag.lower() == "meta"):
                continue
            names.append((element.tag.lower(), attribute, value.strip()))
    return {
        "title": collapse(title.text_content()) if title is not None else "",
        "meta": len(list(root.iterfind(".//head//meta"))),
        "objects": objects,
        "names": names,
    }


def check_pages(program, lxml_html, folder):
    pages = sample(DOCS)
    ours = ours_pages(program, pages, folder)
    failures = 0
    counts = collections.Counter()
    for page in pages:
        theirs = lxml_page(page, lxml_html)
        mine = ours.get(page)
        if mine is None:
            print(f"{page}: no result from the script")
            failures += 1
            continue
        for key in ("title", "meta"):
            if mine[key] != theirs[key]:
                print(f"{page}: {key} {mine[key]!r} against lxml {theirs[key]!r}")
                failures += 1
        for key in ("objects", "names"):
            a, b = collections.Counter(mine[key]), collections.Counter(theirs[key])
            if a != b:
                print(f"{page}: {key} differ: ours only {sorted((a - b).elements())[:5]}, "
                      f"lxml only {sorted((b - a).elements())[:5]}")
                failures += 1
            counts[key] += len(mine[key])
    print(f"{len(pages)} pages: {counts['objects']} objects, {counts['names']} ids and names")
    return failures


DOCUMENT_SCRIPT = """
int main() {
  handle h;
  handle s;
  string q[];
  int r;
  int i;
  h = HTMLCreateWriterObject();
  r = HTMLSetNewLineMode(h, 2);
  r = HTMLSetDTD(h, %(dtd)s);
  r = HTMLSetEncoding(h, 3);
  r = HTMLAddHead(h, "Peer & page", "Arial", "10pt");
  r = HTMLSetBlockClass(h, "body-text");
  r = HTMLSetBlockStyle(h, "Color: navy; Margin-Top: 6pt; Text-Indent: 12pt");
  r = HTMLAddPara(h, "A < B & C", "justify");
  r = HTMLAddPara(h, "");
  r = HTMLBeginPara(h);
  r = HTMLAddText(h, "Bold ", TA_BOLD);
  r = HTMLAddText(h, "red", "color: red; font-style: italic");
  r = HTMLAddBreak(h);
  r = HTMLAddText(h, "next line");
  r = HTMLCompletePara(h);
  r = HTMLBeginPara(h, "0.25in", "1in");
  r = HTMLAddText(h, "1. A hanging paragraph's text");
  r = HTMLCompletePara(h);
  r = HTMLParaOpen(h, "center");
  r = HTMLSetLinkClass(h, "link");
  r = HTMLAddLinkedText(h, "a link", "http://example.com/?a=1&b=2");
  r = HTMLAddImage(h, "pic.png", "A picture", "middle", "10px", "20px");
  r = HTMLParaClose(h);
  r = HTMLAddPageBreak(h);
  r = HTMLAddPageBreak(h, 1);
  r = HTMLSetTableClass(h, "grid");
  r = HTMLSetTableSpacing(h, 2, 3);
  r = HTMLSetCellStyle(h, "Background-Color: silver; Padding-Left: 2pt");
  r = HTMLTableOpen(h, "80%%", "center", 1);
  r = HTMLRowOpen(h);
  r = HTMLAddCell(h, "a & b", 2, "40%%", 1);
  r = HTMLAddCell(h, "");
  r = HTMLRowClose(h);
  r = HTMLRowOpen(h);
  r = HTMLCellOpen(h, 3);
  r = HTMLTableOpen(h);
  r = HTMLRowOpen(h);
  r = HTMLAddCell(h, "nested");
  r = HTMLRowClose(h);
  r = HTMLTableClose(h);
  r = HTMLAddPara(h, "after the nested table");
  r = HTMLCellClose(h);
  r = HTMLRowClose(h);
  r = HTMLTableClose(h);
  r = HTMLSetCellStyle(h);
  r = HTMLBeginTable(h, 2, 3);
  r = HTMLColumnSetWidth(h, 0, "1in");
  r = HTMLBeginRow(h);
  r = HTMLBeginCell(h, 2);
  r = HTMLAddText(h, "spans two", TA_BOLD);
  r = HTMLBeginCell(h);
  r = HTMLAddText(h, "third");
  r = HTMLBeginRow(h);
  r = HTMLBeginCell(h);
  r = HTMLCompleteTable(h);
  s = HTMLStyleCreate();
  r = HTMLStyleAddBlock(s, "One <b>two</b> <span style=\\"color: green\\">three</span> <i>four</i>");
  q["font-weight"] = "bold";
  q["text-decoration-line"] = "underline";
  r = HTMLStyleSetProperties(s, q, 0, 3);
  r = HTMLAddSegment(h, "\\n<p>");
  r = HTMLAddSegment(h, HTMLStyleRenderCode(s));
  r = HTMLAddSegment(h, "</p>");
  printf("%%s", HTMLWriterToString(h));
  return 0;
}
"""


def tool_errors(path, xml_form):
    problems = []
    tidy = subprocess.run(["tidy", "-q", "-e", path],
                          capture_output=True, text=True)
    problems += [line for line in tidy.stderr.splitlines() if "Error:" in line]
    lint = subprocess.run(["xmllint", "--html", "--noout", path], capture_output=True, text=True)
    problems += [line for line in lint.stderr.splitlines() if "error" in line.lower()]
    if xml_form:
        strict = subprocess.run(["xmllint", "--noout", "--nonet", path], capture_output=True, text=True)
        problems += [line for line in strict.stderr.splitlines() if "error" in line.lower()]
    return problems


def check_documents(program, folder):
    failures = 0
    for dtd, xml_form in (("0x30", False), ("4", False), ("0x106", True)):
        text = run_script(program, DOCUMENT_SCRIPT % {"dtd": dtd}, folder, f"document_{dtd}.cx")
        if "</html>" not in text.lower():
            print(f"DTD {dtd}: no document written:\n{text[:2000]}")
            failures += 1
            continue
        path = os.path.join(folder, f"document_{dtd}.html")
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
        for problem in tool_errors(path, xml_form):
            print(f"DTD {dtd}: {problem}")
            failures += 1
    print("3 composed documents checked with tidy and xmllint")
    return failures


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = sys.argv[1]
    try:
        import lxml.html as lxml_html
    except ImportError:
        print("lxml is missing")
        return 77
    if not os.path.isdir(DOCS) or not shutil.which("tidy") or not shutil.which("xmllint"):
        print("python3.11-doc, tidy or xmllint is missing")
        return 77
    with tempfile.TemporaryDirectory(prefix="cadrel_sgml_script_peer") as folder:
        failures = check_documents(program, folder) + check_pages(program, lxml_html, folder)
    print("ok" if failures == 0 else f"{failures} differences")
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
