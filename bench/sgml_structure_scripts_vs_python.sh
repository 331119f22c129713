#!/usr/bin/env bash
# Times the SGML group's structure functions from scripts against Python's
# peers, each as a whole process, with hyperfine:
#   tables: every outermost table of the Clorox 10-K mapped and its grid of
#           cell texts taken (bench/scripts/filing_table_grids.cx) against
#           html5lib's tree and the HTML table model over it;
#   feeds:  RSSLoadFeed and the items' properties over every feed of
#           tests/data/feeds against feedparser;
#   mime:   MIMEOpen and MIMEItemToString over every part of test_email's
#           msg_*.txt against the email package.
# Each pair is checked first to count the same tables, items or parts.
# Usage: bench/sgml_structure_scripts_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
basic="$build/Applications/Console/CadrelBasic"
[ -x "$basic" ] || { echo "build $basic first" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }
py=/usr/bin/python3
$py -c 'import html5lib, feedparser' 2>/dev/null || { echo "python3-html5lib and python3-feedparser are needed" >&2; exit 1; }
filing=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
feeds=$PWD/tests/data/feeds
messages=/usr/lib/python3.11/test/test_email/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/grids.py" <<PY
import re, html5lib
path = "$filing"
tree = html5lib.parse(open(path, "rb").read(), namespaceHTMLElements=False)
def rows_of(table):
    for c in table:
        if c.tag == "tr": yield c
        elif c.tag in ("thead", "tbody", "tfoot"):
            yield from (r for r in c if r.tag == "tr")
def number(v):
    m = re.match(r"\s*(\d+)", v or "")
    return int(m.group(1)) if m else 1
tables = cells_taken = 0
def grid_of(table):
    taken, cells, width = {}, {}, 0
    rows = list(rows_of(table))
    for y, row in enumerate(rows):
        x = 0
        for cell in row:
            if cell.tag not in ("td", "th"): continue
            while (y, x) in taken: x += 1
            span, down = max(1, min(1000, number(cell.get("colspan")))), max(1, number(cell.get("rowspan")))
            cells[(y, x)] = "".join(cell.itertext())
            for dy in range(down):
                for dx in range(span): taken[(y + dy, x + dx)] = True
            x += span; width = max(width, x)
    return [[cells.get((y, x), "") for x in range(width)] for y in range(len(rows))]
def walk(e, inside):
    global tables, cells_taken
    for c in e:
        if not isinstance(c.tag, str): continue
        if c.tag == "table" and not inside:
            g = grid_of(c); tables += 1; cells_taken += len(g) * (len(g[0]) if g else 0); walk(c, True)
        else: walk(c, inside or c.tag == "table")
walk(tree, False)
print("%d tables, %d cells" % (tables, cells_taken))
PY

# The feeds: one script, and feedparser over the same files.
find "$feeds" -name '*.xml' | sort > "$work/feeds.txt"
{
  echo 'int main() {'
  echo '  handle h;'
  echo '  string p[];'
  echo '  int i;'
  echo '  int n;'
  echo '  int total;'
  echo '  total = 0;'
  while read -r f; do
    echo "  h = RSSLoadFeed(\"$f\");"
    echo '  n = RSSGetItemCount(h);'
    echo '  for (i = 0; i < n; i++) {'
    echo '    p = RSSGetItemProperties(h, i);'
    echo '  }'
    echo '  if (n > 0) { total = total + n; }'
    echo '  CloseHandle(h);'
  done < "$work/feeds.txt"
  echo '  printf("%d items\n", total);'
  echo '  return 0;'
  echo '}'
} > "$work/feeds.cx"
cat > "$work/feeds.py" <<PY
import feedparser
total = 0
for f in open("$work/feeds.txt").read().split():
    d = feedparser.parse(f)
    total += len(d.entries)
    for e in d.entries:
        e.get("title"), e.get("link"), e.get("id")
print("%d items" % total)
PY

# The messages: every part as text.
ls "$messages"/msg_*.txt > "$work/messages.txt"
{
  echo 'int main() {'
  echo '  handle m;'
  echo '  string items[];'
  echo '  string s;'
  echo '  int i;'
  echo '  int parts;'
  echo '  parts = 0;'
  while read -r f; do
    echo "  m = MIMEOpen(\"$f\");"
    echo '  items = MIMEEnumerateItems(m);'
    echo '  for (i = 0; i < ArrayGetAxisDepth(items); i++) {'
    echo '    s = MIMEItemToString(m, i);'
    echo '    parts++;'
    echo '  }'
    echo '  CloseHandle(m);'
  done < "$work/messages.txt"
  echo '  printf("%d parts\n", parts);'
  echo '  return 0;'
  echo '}'
} > "$work/mime.cx"
cat > "$work/mime.py" <<PY
import email, email.policy
parts = 0
for f in open("$work/messages.txt").read().split():
    message = email.message_from_binary_file(open(f, "rb"), policy=email.policy.compat32)
    for part in message.walk():
        part.get_payload(decode=True)
        parts += 1
print("%d parts" % parts)
PY

echo "tables: $("$basic" bench/scripts/filing_table_grids.cx) | html5lib: $($py "$work/grids.py")"
echo "feeds: $("$basic" "$work/feeds.cx") | feedparser: $($py "$work/feeds.py")"
echo "mime: $("$basic" "$work/mime.cx") | email: $($py "$work/mime.py")"
hyperfine -N --warmup 1 --runs "${RUNS:-5}" \
  -n tables-script "$basic bench/scripts/filing_table_grids.cx" -n tables-html5lib "$py $work/grids.py" \
  -n feeds-script "$basic $work/feeds.cx" -n feeds-feedparser "$py $work/feeds.py" \
  -n mime-script "$basic $work/mime.cx" -n mime-email "$py $work/mime.py"
