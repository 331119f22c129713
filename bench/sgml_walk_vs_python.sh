#!/usr/bin/env bash
# A script walking an Inline XBRL filing item by item with SGMLNextItem (and
# asking each item's type) against Python's html.parser reading the same
# file with a handler for every callback; best of five runs each, and the
# ratio. Usage: bench/sgml_walk_vs_python.sh [build folder] [file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
file=${2:-$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm}
cadrel="$build/Applications/Console/CadrelBasic"
[ -x "$cadrel" ] || { echo "build $cadrel first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s|@FILE@|$(realpath "$file")|" bench/scripts/sgml_walk.cx > "$work/sgml_walk.cx"

python3 - "$cadrel" "$work/sgml_walk.cx" "$file" <<'PY'
import html.parser, os, subprocess, sys, time

cadrel, script, path = sys.argv[1:4]

class Counter(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.items = 0
        self.tags = 0
    def handle_starttag(self, tag, attrs): self.items += 1; self.tags += 1
    def handle_endtag(self, tag): self.items += 1; self.tags += 1
    def handle_startendtag(self, tag, attrs): self.items += 1; self.tags += 1
    def handle_data(self, data): self.items += 1
    def handle_entityref(self, name): self.items += 1
    def handle_charref(self, name): self.items += 1
    def handle_comment(self, data): self.items += 1; self.tags += 1
    def handle_decl(self, decl): self.items += 1; self.tags += 1
    def handle_pi(self, data): self.items += 1; self.tags += 1

def python_walk():
    with open(path, encoding="latin-1") as f:
        parser = Counter()
        parser.feed(f.read())
        parser.close()
    return "%d items, %d tags" % (parser.items, parser.tags)

def cadrel_walk():
    out = subprocess.run([cadrel, script], capture_output=True, text=True, check=True)
    return out.stdout.strip().splitlines()[-1]

def best(run):
    times, answer = [], None
    for _ in range(5):
        start = time.perf_counter()
        answer = run()
        times.append(time.perf_counter() - start)
    return min(times), answer

size = os.path.getsize(path)
with open("/proc/loadavg") as f:
    print("file: %s, %.1f MB; load %s" % (os.path.basename(path), size / 1e6, " ".join(f.read().split()[:3])))
py_s, py_answer = best(python_walk)
cx_s, cx_answer = best(cadrel_walk)
print("python html.parser: %.3f s (%s)" % (py_s, py_answer))
print("CadrelBasic SGMLNextItem: %.3f s, process start included (%s)" % (cx_s, cx_answer))
print("ratio python / cadrel: %.2f (aim: at least 1)" % (py_s / cx_s))
PY
