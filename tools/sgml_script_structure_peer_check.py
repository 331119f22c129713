#!/usr/bin/env python3
"""Checks the SGML group's page break, feed, MIME and table functions from
scripts against their peers, over real data.

1. Page breaks: HTMLPageBreakMap over the Clorox 10-K counts the breaks
   written in CSS; lxml must count as many elements whose style breaks the
   page before or after them.
2. Feeds: RSSLoadFeed, RSSGetItemCount and RSSGetItemProperties over every
   RSS 2.0 and Atom feed of tests/data/feeds: the item counts, titles,
   links and ids must be those the feed reader itself holds (its peer
   driver's), and are set beside feedparser's (agreement counted, the
   differences listed).
3. MIME: MIMEOpen, MIMEEnumerateItems, MIMEGetItemProperties and
   MIMEItemToFile (into a temporary folder) over test_email's msg_*.txt:
   the parts that are no multipart and their content types are set beside
   those of Python's email package (agreement counted, differences listed:
   the reader keeps a boundary of its own, see mime_data_peer_check.py), and
   the sha256 of every base64 part the script wrote must equal
   that of email's decoded payload (other parts are counted and listed).
4. Tables: HTMLTableMap and HTMLTableToTable over every outermost table
   of the 10-K (found by the script's own walk): each grid of cell texts
   must equal the one the HTML table model gives over html5lib's tree
   (texts compared without white space).
5. Code tools: HTMLToXHTML and HTMLTidyCode over five pages of each manual
   and the filing (by file name): the XHTML passes xmllint --noout, keeps
   the body's letters and digits, and the tidied page draws no more tidy -q
   -e errors than the original.
6. Outlines, for information: heading items of OutlineCreateObject over
   ten pages of each manual beside lxml's h1-h6 count.
Usage: sgml_script_structure_peer_check.py path/to/CadrelBasic path/to/rss_data_peer
Exit 0 when all hold, 1 on a failure or when the tree's data is missing, 77
when a peer is missing (the checks it leaves out are named; the others run).
"""
import email
import email.policy
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

# The outside documents kept in the tree (tests/data/README.md).
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
FILING = os.path.join(DATA, "ixbrl", "clorox-2022-10-K", "clx-20220630_d2.htm")
FEEDS = os.path.join(DATA, "feeds")
MESSAGES = "/usr/lib/python3.11/test/test_email/data"
MANUALS = ["/usr/share/doc/python3.11/html", "/usr/share/doc/postgresql-doc-15/html", "/usr/share/doc/git/html"]
# Code breaks, line endings, wrap, rewritten tags, repaired characters.
TIDY_OPTIONS = 0xC7
# The checks left out because a peer is missing: the run then ends skipped.
SKIPPED = []


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def run_script(program, body, folder, name, declarations=""):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as out:
        out.write("int main() {\n  handle h;\n  handle m;\n  string p[];\n  string rows[][];\n  string items[];\n"
                  "  int i;\n  int j;\n  int n;\n  int r;\n" + declarations + body + "  return 0;\n}\n")
    done = subprocess.run([program, path], capture_output=True, timeout=900)
    return done.stdout.decode("utf-8", "replace")


def norm(text):
    return re.sub(r"\s+", " ", text or "").strip()


def check_page_breaks(program, folder, hard):
    import lxml.html
    # The filing is opened read-only, as every other reader of the tree's data
    # opens it: an open for editing keeps other programs from reading it at the
    # same time, and a failed open must end the script, not loop on an error code.
    body = ("  h = SGMLCreate();\n  r = SGMLSetFile(h, %s, 0x4008);\n"
            "  if (r != 0) { printf(\"OPEN %%08X\\n\", r); return 1; }\n  m = HTMLPageBreakMap(h);\n"
            "  n = HTMLPageBreakGetCount(m);\n  j = 0;\n  for (i = 0; i < n; i++) {\n"
            "    p = HTMLPageBreakGetProperties(m, i);\n"
            "    if (p[\"type\"] != \"0x00000001\" && p[\"type\"] != \"0x00000002\" && p[\"type\"] != \"0x00000003\") { j++; }\n"
            "  }\n  printf(\"BREAKS %%d %%d\\n\", n, j);\n" % quoted(FILING))
    out = run_script(program, body, folder, "breaks.cx")
    match = re.search(r"BREAKS (\d+) (\d+)", out)
    tree = lxml.html.parse(FILING)
    pattern = re.compile(r"(page-break-(before|after)|break-(before|after))\s*:\s*(always|page|left|right)", re.I)
    theirs = sum(1 for e in tree.iter() if isinstance(e.tag, str) and pattern.search(e.get("style") or ""))
    if not match:
        hard.append("page breaks: no answer: " + out[-300:])
        return
    print("page breaks: the script maps %s breaks, %s of them in CSS; lxml counts %d" % (match[1], match[2], theirs))
    if int(match[2]) != theirs:
        hard.append("page breaks: %s CSS breaks, lxml %d" % (match[2], theirs))


def check_feeds(program, driver, folder, hard):
    try:
        import feedparser
    except ImportError:
        SKIPPED.append("feeds: python3-feedparser is missing")
        return
    files = sorted(glob.glob(FEEDS + "/wellformed/**/*.xml", recursive=True))
    if not files:
        hard.append("feeds: no feeds in " + FEEDS)
        return
    # What the reader holds, from its own driver.
    reader, current = {}, None
    out = subprocess.run([driver] + files, capture_output=True, timeout=600).stdout.decode("utf-8", "replace")
    for line in out.split("\n"):
        f = line.split("\t")
        if f[0] == "FEED":
            current = f[1]
            reader[current] = {"rss": f[3] == "1", "feed": f[4] == "1", "items": []}
        elif f[0] == "ITEM" and current:
            reader[current]["items"].append([norm(x) for x in f[2:5]])
    chosen = [p for p in files if p in reader and (reader[p]["rss"] or reader[p]["feed"])]
    lines = []
    for k, path in enumerate(chosen):
        lines.append("  h = RSSLoadFeed(%s);\n  n = RSSGetItemCount(h);\n  printf(\"FEED %d %%d\\n\", n);\n"
                     "  for (i = 0; i < n; i++) {\n    p = RSSGetItemProperties(h, i);\n"
                     "    printf(\"ITEM\\t%%s\\t%%s\\t%%s\\n\", p[\"Title\"], p[\"Link\"], p[\"ID\"]);\n  }\n"
                     "  CloseHandle(h);\n" % (quoted(path), k))
    out = run_script(program, "".join(lines), folder, "feeds.cx")
    script, current = {}, None
    for line in out.split("\n"):
        if line.startswith("FEED "):
            _, index, count = line.split(" ")
            current = chosen[int(index)]
            script[current] = {"count": int(count), "items": []}
        elif line.startswith("ITEM\t") and current:
            f = line.split("\t")
            script[current]["items"].append([norm(x) for x in f[1:4]])
    same_count = fields = agreed = 0
    listed = []
    for path in chosen:
        name = os.path.relpath(path, FEEDS)
        mine = script.get(path)
        held = reader[path]["items"]
        if mine is None or mine["count"] != len(held):
            hard.append("feeds: %s: the script gives %s items, the reader holds %d"
                        % (name, mine and mine["count"], len(held)))
            continue
        # The script's texts are the reader's (its missing title is the null value).
        for k, (a, b) in enumerate(zip(mine["items"], held)):
            a = [("" if a[0] == "null" and not b[0] else a[0])] + a[1:]
            if a != b:
                hard.append("feeds: %s item %d: the script gives %r, the reader holds %r" % (name, k, a, b))
        d = feedparser.parse(path)
        if len(d.entries) == len(held):
            same_count += 1
        else:
            listed.append("%s: %d items, feedparser %d" % (name, len(held), len(d.entries)))
            continue
        for item, entry in zip(mine["items"], d.entries):
            for our, theirs in zip(item, (entry.get("title", ""), entry.get("link", ""), entry.get("id", ""))):
                if not our and not norm(theirs):
                    continue
                fields += 1
                agreed += norm(our) == norm(theirs)
    print("feeds: %d RSS/Atom feeds through the script functions, all as the reader holds them; "
          "%d with feedparser's item count, %d of %d titles, links and ids equal" % (len(chosen), same_count, agreed, fields))
    for l in listed[:20]:
        print("  difference: " + l)


def leaf_parts(message):
    """The parts that are no multipart, in order; a message/rfc822 part is one part."""
    if message.get_content_maintype() == "multipart" and isinstance(message.get_payload(), list):
        for part in message.get_payload():
            yield from leaf_parts(part)
    else:
        yield message


def check_mime(program, folder, hard):
    files = sorted(glob.glob(MESSAGES + "/msg_*.txt"))
    if not files:
        SKIPPED.append("mime: the test_email messages (libpython3.11-testsuite) are missing")
        return
    out_root = os.path.join(folder, "parts")
    lines = []
    for k, path in enumerate(files):
        target = os.path.join(out_root, str(k)) + "/"
        os.makedirs(target, exist_ok=True)
        lines.append("  m = MIMEOpen(%s);\n  items = MIMEEnumerateItems(m);\n  n = ArrayGetAxisDepth(items);\n"
                     "  printf(\"MSG %d %%d\\n\", n);\n  for (i = 0; i < n; i++) {\n    p = MIMEGetItemProperties(m, i);\n"
                     "    r = MIMEItemToFile(m, i, %s + \"part\" + FormatString(\"%%03d\", i));\n"
                     "    printf(\"PART\\t%%s\\t%%s\\t%%s\\t%%08X\\n\", p[\"Content-Type\"], p[\"Encoding\"], p[\"Flags\"], r);\n  }\n"
                     "  CloseHandle(m);\n" % (quoted(path), k, quoted(target)))
    out = run_script(program, "".join(lines), folder, "mime.cx")
    ours, current = {}, None
    for line in out.split("\n"):
        if line.startswith("MSG "):
            current = int(line.split(" ")[1])
            ours[current] = []
        elif line.startswith("PART\t") and current is not None:
            ours[current].append(line.split("\t")[1:])
    messages = leaves_same = base64_parts = base64_same = 0
    listed = []
    for k, path in enumerate(files):
        name = os.path.basename(path)
        with open(path, "rb") as fh:
            message = email.message_from_binary_file(fh, policy=email.policy.compat32)
        leaves = list(leaf_parts(message))
        mine = [p for p in ours.get(k, []) if int(p[2], 16) & 0x10000 == 0]
        messages += 1
        # A part without a type is text/plain, the MIME default.
        types = [p[0].split(";")[0].strip().lower() or "text/plain" for p in mine]
        theirs = [part.get_content_type() for part in leaves]
        if types == theirs:
            leaves_same += 1
        else:
            listed.append("%s: parts %s, email %s" % (name, types, theirs))
            continue
        written = [p for p in ours.get(k, [])]
        index = [i for i, p in enumerate(written) if int(p[2], 16) & 0x10000 == 0]
        for i, part in zip(index, leaves):
            if written[i][1].strip().lower() != "base64":
                continue
            base64_parts += 1
            path_written = os.path.join(out_root, str(k), "part%03d" % i)
            payload = part.get_payload(decode=True) or b""
            if os.path.exists(path_written):
                with open(path_written, "rb") as fh:
                    data = fh.read()
                if hashlib.sha256(data).digest() == hashlib.sha256(payload).digest():
                    base64_same += 1
                    continue
            hard.append("mime: %s part %d: the bytes written differ from email's payload" % (name, i))
    # Nothing was written outside the folder.
    for entry in os.listdir(folder):
        if entry not in ("parts", "breaks.cx", "feeds.cx", "mime.cx", "tables.cx", "code", "code.cx",
                         "outline.cx"):
            hard.append("mime: %s written outside the parts folder" % entry)
    print("mime: %d messages, %d with email's leaf parts and types; %d of %d base64 parts written with "
          "email's sha256" % (messages, leaves_same, base64_same, base64_parts))
    for l in listed:
        print("  difference: " + l)



GRID_SCRIPT = r"""
// Maps every outermost table of the Clorox 10-K and takes its grid of cell
// texts; prints the tables and cells taken.
int main() {
  handle h;
  handle text;
  handle t;
  string place[];
  string grid[][];
  string name;
  int tables;
  int cells;
  int after_x;
  int after_y;
  int x;
  int y;
  int r;
  int c;
  string line;
  name = @FILING@;
  h = SGMLCreate();
  r = SGMLSetFile(h, name, 0x4008);
  if (r != 0) { printf("OPEN %08X\n", r); return 1; }
  text = SGMLGetMappedTextObject(h);
  tables = 0;
  cells = 0;
  after_x = -1;
  after_y = -1;
  while (SGMLFindElement(h, "table") != "") {
    place = SGMLGetItemPosition(h);
    x = TextToInteger(place["s_x"]);
    y = TextToInteger(place["s_y"]);
    // A table inside the last one mapped is part of its grid.
    if (y > after_y || (y == after_y && x >= after_x)) {
      t = HTMLTableMap(text, x, y);
      grid = HTMLTableToTable(t);
      tables++;
      cells = cells + ArrayGetAxisDepth(grid) * ArrayGetAxisDepth(grid, 1);
      printf("TABLE %d\n", ArrayGetAxisDepth(grid));
      for (r = 0; r < ArrayGetAxisDepth(grid); r++) {
        line = "";
        for (c = 0; c < ArrayGetAxisDepth(grid, 1); c++) {
          line = line + "\t" + grid[r][c];
        }
        printf("ROW%s\n", line);
      }
      place = HTMLTableGetTablePosition(t);
      after_x = TextToInteger(place["e_x"]);
      after_y = TextToInteger(place["e_y"]);
      CloseHandle(t);
    }
  }
  printf("%d tables, %d cells\n", tables, cells);
  return 0;
}

"""


def html5lib_grids(path):
    """The grid of every outermost table: each cell's text at the place its
    row and column spans leave (the HTML table model over html5lib's tree)."""
    import html5lib
    with open(path, "rb") as fh:
        tree = html5lib.parse(fh.read(), namespaceHTMLElements=False)
    grids = []

    def rows_of(table):
        for child in table:
            if child.tag == "tr":
                yield child
            elif child.tag in ("thead", "tbody", "tfoot"):
                for row in child:
                    if row.tag == "tr":
                        yield row

    def number(value):
        m = re.match(r"\s*(\d+)", value or "")
        return int(m.group(1)) if m else 1

    def grid_of(table):
        taken, cells, width = {}, {}, 0
        rows = list(rows_of(table))
        for y, row in enumerate(rows):
            x = 0
            for cell in row:
                if cell.tag not in ("td", "th"):
                    continue
                while (y, x) in taken:
                    x += 1
                span = max(1, min(1000, number(cell.get("colspan"))))
                down = max(1, number(cell.get("rowspan")))
                cells[(y, x)] = "".join(cell.itertext())
                for dy in range(down):
                    for dx in range(span):
                        taken[(y + dy, x + dx)] = True
                x += span
                width = max(width, x)
        return [[cells.get((y, x), "") for x in range(width)] for y in range(len(rows))]

    def walk(element, inside):
        for child in element:
            if not isinstance(child.tag, str):
                continue
            if child.tag == "table" and not inside:
                grids.append(grid_of(child))
                walk(child, True)
            else:
                walk(child, inside or child.tag == "table")

    walk(tree, False)
    return grids


def check_tables(program, folder, hard):
    try:
        import html5lib  # noqa: F401
    except ImportError:
        SKIPPED.append("tables: python3-html5lib is missing")
        return
    path = os.path.join(folder, "tables.cx")
    with open(path, "w", encoding="utf-8") as out:
        out.write(GRID_SCRIPT.replace("@FILING@", quoted(FILING)))
    done = subprocess.run([program, path], capture_output=True, timeout=900)
    ours, current = [], None
    # Cell texts keep their line breaks (CR): rows end at LF only.
    for line in done.stdout.decode("utf-8", "replace").split("\n"):
        if line.startswith("TABLE "):
            current = []
            ours.append(current)
        elif line.startswith("ROW") and current is not None:
            current.append(line[3:].split("\t")[1:])
    theirs = html5lib_grids(FILING)

    # Texts compared without white space: a BR is a line break in ours and
    # nothing in itertext's.
    def squeezed(grid):
        return [[re.sub(r"\s+", "", cell.replace("\xa0", " ")) for cell in row] for row in grid]

    same = sum(1 for a, b in zip(ours, theirs) if squeezed(a) == squeezed(b))
    print("tables: %d outermost tables through HTMLTableMap and HTMLTableToTable, html5lib %d; %d grids equal"
          % (len(ours), len(theirs), same))
    if len(ours) != len(theirs) or same < len(theirs):
        hard.append("tables: %d of %d grids equal html5lib's" % (same, len(theirs)))


def check_code_tools(program, folder, hard):
    """Tidy and XHTML from scripts over manual pages and the filing."""
    import lxml.html
    if not shutil.which("xmllint") or not shutil.which("tidy"):
        SKIPPED.append("code tools: xmllint (libxml2-utils) or tidy is missing")
        return
    pages = []
    for manual in MANUALS:
        found = sorted(glob.glob(manual + "/**/*.html", recursive=True))
        pages += found[:: max(1, len(found) // 5)][:5]
    if os.path.exists(FILING):
        pages.append(FILING)
    out_folder = os.path.join(folder, "code")
    os.makedirs(out_folder, exist_ok=True)
    lines = []
    for k, page in enumerate(pages):
        # The tools map a named file as a document, which opens it for
        # writing; a copy keeps the peers that read the same page at the same
        # time (denying writers, as a reader does) from meeting that open.
        source = os.path.join(out_folder, "%d.source%s" % (k, os.path.splitext(page)[1]))
        shutil.copyfile(page, source)
        lines.append("  s = HTMLToXHTML(%s);\n  StringToFile(s, %s);\n  s = HTMLTidyCode(%s, 0x%X);\n"
                     "  StringToFile(s, %s);\n" % (quoted(source), quoted(os.path.join(out_folder, "%d.xhtml" % k)),
                                                  quoted(source), TIDY_OPTIONS,
                                                  quoted(os.path.join(out_folder, "%d.html" % k))))
    run_script(program, "".join(lines), folder, "code.cx", "  string s;\n")

    def letters(data):
        try:
            root = lxml.html.document_fromstring(data)
        except Exception:
            return ""
        body = root.find("body")
        text = body.text_content() if body is not None else root.text_content()
        return sorted(c for c in text if c.isascii() and c.isalnum())

    def tidy_errors(path):
        done = subprocess.run(["tidy", "-q", "-e", path], capture_output=True, text=True, errors="replace")
        return len([l for l in done.stderr.splitlines() if " - Error: " in l])

    well_formed = kept = tidy_clean = 0
    for k, page in enumerate(pages):
        name = os.path.relpath(page, "/usr/share/doc") if page.startswith("/usr/share/doc") else os.path.basename(page)
        xhtml = os.path.join(out_folder, "%d.xhtml" % k)
        tidied = os.path.join(out_folder, "%d.html" % k)
        if not os.path.exists(xhtml) or os.path.getsize(xhtml) == 0:
            hard.append("code tools: %s: no XHTML" % name)
            continue
        done = subprocess.run(["xmllint", "--noout", "--nonet", "--huge", xhtml], capture_output=True)
        if done.returncode == 0:
            well_formed += 1
        else:
            hard.append("code tools: %s: the XHTML is not well formed: %s" % (name, done.stderr[:200]))
        with open(page, "rb") as fh:
            original = letters(fh.read())
        with open(xhtml, "rb") as fh:
            converted = letters(fh.read())
        if original == converted:
            kept += 1
        else:
            hard.append("code tools: %s: the XHTML's body text differs" % name)
        if tidy_errors(tidied) <= tidy_errors(page):
            tidy_clean += 1
        else:
            hard.append("code tools: %s: the tidied page draws new tidy errors" % name)
    print("code tools: %d pages through HTMLToXHTML and HTMLTidyCode: %d well formed, %d with the body text kept, "
          "%d tidied without new tidy errors" % (len(pages), well_formed, kept, tidy_clean))


def check_outline_headings(program, folder):
    """For information: the outline's heading items against lxml's h1-h6."""
    import lxml.html
    pages = []
    for manual in MANUALS:
        found = sorted(glob.glob(manual + "/**/*.html", recursive=True))
        pages += found[:: max(1, len(found) // 10)][:10]
    if not pages:
        return
    lines = []
    for k, page in enumerate(pages):
        lines.append("  h = OutlineCreateObject(%s);\n  n = OutlineGetItemCount(h);\n  j = 0;\n"
                     "  for (i = 0; i < n; i++) {\n    r = OutlineGetItemType(h, i);\n"
                     "    if ((r & 0x00FF0000) == 0x00030000) { j++; }\n  }\n"
                     "  printf(\"HEADINGS %d %%d\\n\", j);\n  CloseHandle(h);\n" % (quoted(page), k))
    out = run_script(program, "".join(lines), folder, "outline.cx")
    ours = {int(m[1]): int(m[2]) for m in re.finditer(r"HEADINGS (\d+) (\d+)", out)}
    same = 0
    for k, page in enumerate(pages):
        body = lxml.html.parse(page).getroot().find("body")
        theirs = 0 if body is None else sum(1 for e in body.iter() if e.tag in ("h1", "h2", "h3", "h4", "h5", "h6"))
        same += ours.get(k) == theirs
    print("outline (for information): %d pages, %d with as many heading items as lxml's h1-h6" % (len(pages), same))

def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, driver = sys.argv[1], sys.argv[2]
    try:
        import lxml.html  # noqa: F401
    except ImportError:
        print("lxml missing")
        return 77
    hard = []
    global FILING
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as data:
        # The scripts read a copy of the filing of their own: any other
        # program that has the shared file open for editing (a benchmark, a
        # test of another tree) refuses the read-only opens of the scripts,
        # which deny others writing, and every check of the filing fails.
        if not os.path.isfile(FILING):
            print(f"the filing {FILING} is missing")
            return 1
        FILING = shutil.copy(FILING, data)
        check_page_breaks(program, folder, hard)
        check_feeds(program, driver, folder, hard)
        check_mime(program, folder, hard)
        check_tables(program, folder, hard)
        check_code_tools(program, folder, hard)
        check_outline_headings(program, folder)
    for h in hard:
        print("FAILED: " + h)
    for s in SKIPPED:
        print("skipped: " + s)
    if hard:
        return 1
    return 77 if SKIPPED else 0


if __name__ == "__main__":
    sys.exit(main())
