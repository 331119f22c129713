#!/usr/bin/env bash
# Times a script that builds a direct table of 10,000 cells with HTMLAddCell
# and takes it with HTMLWriterToString (bench/scripts/html_table_cells.cx)
# against Python building the same text with string joins and against lxml
# building the table as elements and serialising it, each as a whole
# process, with hyperfine; checks first that Python's text is the script's.
# Usage: bench/html_table_script_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
basic="$build/Applications/Console/CadrelBasic"
[ -x "$basic" ] || { echo "build $basic first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }
# Debian's Python (with python3-lxml) for both peers: one interpreter start-up.
py=/usr/bin/python3
$py -c 'import lxml' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/strings.py" <<'PY'
import sys
ROW = '\n  <tr style="text-align: left; vertical-align: top">'
parts = ['\n\n<table cellpadding="0" cellspacing="0" style="width: 100%">']
for row in range(100):
    parts.append(ROW)
    parts.append("".join("\n    <td>r%d c%d</td>" % (row, column) for column in range(100)))
    parts.append("</tr>")
parts.append("\n</table>")
text = "".join(parts)
if len(sys.argv) > 1:
    open(sys.argv[1], "w").write(text)
print(len(text))
PY
cat > "$work/lxml_table.py" <<'PY'
from lxml import etree, html
table = etree.Element("table", cellpadding="0", cellspacing="0", style="width: 100%")
for row in range(100):
    tr = etree.SubElement(table, "tr", style="text-align: left; vertical-align: top")
    for column in range(100):
        etree.SubElement(tr, "td").text = "r%d c%d" % (row, column)
print(len(html.tostring(table, encoding="unicode")))
PY

# The same text first: the script writes its document to a file once.
sed "s|printf(\"%d\\\\n\", GetStringLength(t));|StringToFile(t, \"$work/script.html\");|" \
  bench/scripts/html_table_cells.cx > "$work/check.cx"
"$basic" "$work/check.cx" >/dev/null
$py "$work/strings.py" "$work/python.html" >/dev/null
cmp -s "$work/script.html" "$work/python.html" || { echo "the script's table differs from Python's text" >&2; exit 1; }

hyperfine -N --warmup 3 --runs 30 --export-json "$work/times.json" \
  -n script "$basic bench/scripts/html_table_cells.cx" \
  -n python "$py $work/strings.py" \
  -n lxml "$py $work/lxml_table.py" >/dev/null
python3 - "$work/times.json" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
script = runs["script"]
print("10,000 cells, whole processes, median of 30 runs:")
for name in ("script", "python", "lxml"):
    r = runs[name]
    print("  %-7s %7.1f ms (min %.1f)" % (name, r["median"] * 1000, r["min"] * 1000))
for name in ("python", "lxml"):
    print("  script against %s: %.2fx as fast" % (name, runs[name]["median"] / script["median"]))
PY
