#!/usr/bin/env bash
# Writes 20 MB of UTF-8 HTML (accented words, named and numeric entities,
# bare ampersands, tags), times html_char_entity_bench running the character
# entity utility over it against a Python script doing the same rewrite with
# html.entities (entities to names or plain characters, bare "&" to "&amp;",
# each non-ASCII byte of text as a Windows-1252 character to its entity), and
# prints the ratio. Usage: bench/html_char_entity_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/html_char_entity_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target html_char_entity_bench)" >&2; exit 1; }
file=$(mktemp --suffix=.html)
trap 'rm -f "$file" "$file.out"' EXIT

/usr/bin/python3 - "$file" <<'PY'
import random, sys
words = ["caf\u00e9", "na\u00efve", "&#169;", "&copy;", "&amp;", "& co", "&#65;BC", "plain", "text", "r\u00e9sum\u00e9",
         "\u20ac5", "&eacute;t\u00e9", "<b>bold</b>", "&nbsp;", "x&lt;y"]
rnd = random.Random(11)
out, size = ["<html><body>\n"], 0
while size < 20 << 20:
    line = "<p>" + " ".join(rnd.choice(words) for _ in range(12)) + "</p>\n"
    out.append(line)
    size += len(line.encode("utf-8"))
out.append("</body></html>\n")
open(sys.argv[1], "w", encoding="utf-8").write("".join(out))
PY

ours=$(CHAR_ENTITY_BENCH_FILE="$file" "$bench" --benchmark_format=csv 2>/dev/null | awk -F, '/BM_CharEntityUtility/ {print $4}')
python=$(/usr/bin/python3 - "$file" <<'PY'
import html.entities, re, sys, time
names = html.entities.codepoint2name
token = re.compile(r"(<[^>]*>)|(&[#A-Za-z0-9]*;?)|([^<&]+)")
def entity(value):
    if value in (38, 60, 62):
        return {38: "&amp;", 60: "&lt;", 62: "&gt;"}[value]
    if 32 <= value <= 127:
        return chr(value)
    return "&%s;" % names[value] if value in names else "&#%d;" % value
def fix(item):
    work = item if item.endswith(";") else item[:29] + ";"
    if work == "&;":
        return "&amp;"
    body = work[1:-1]
    try:
        if body.startswith("#x") or body.startswith("#X"):
            value = int(body[2:], 16)
        elif body.startswith("#"):
            value = int(body[1:])
        elif body in html.entities.name2codepoint:
            value = html.entities.name2codepoint[body]
        else:
            return item
    except ValueError:
        return item
    return entity(value)
def text(run):
    return "".join(c if 32 <= ord(c) < 128 else entity(ord(c.encode("latin-1").decode("cp1252", "replace")) if 128 <= ord(c) < 160 else ord(c)) for c in run)
best = None
for _ in range(3):
    start = time.perf_counter()
    data = open(sys.argv[1], encoding="latin-1").read()
    out = []
    for tag, ent, run in token.findall(data):
        out.append(tag if tag else fix(ent) if ent else text(run))
    open(sys.argv[1] + ".out", "w", encoding="latin-1").write("".join(out))
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print("%.1f" % (best * 1000))
PY
)
echo "character entity utility over 20 MB: ours ${ours} ms, Python html.entities ${python} ms"
awk -v a="$ours" -v b="$python" 'BEGIN { if (a > 0) printf "ratio (Python / ours): %.1fx\n", b / a }'
