#!/usr/bin/env bash
# Writes a file of style declaration blocks (one a line, about 8 MB: colours,
# lengths, keywords, quoted font families, url() values, !important and a
# few broken declarations), times Python's tinycss2 parsing each block as a
# declaration list, then sgml_css_bench reading the same blocks into CSS
# slots, and prints the ratio. Usage: bench/css_declarations_vs_tinycss2.sh [build folder] [file]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
file=${2:-$(mktemp --suffix=.css)}
bench="$build/bench/sgml_css_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target sgml_css_bench)" >&2; exit 1; }
# Debian's python3-tinycss2 lives with the system Python.
py=python3
$py -c 'import tinycss2' 2>/dev/null || py=/usr/bin/python3
$py -c 'import tinycss2' 2>/dev/null || { echo "python3-tinycss2 is not installed" >&2; exit 1; }

python3 - "$file" <<'PY'
import random, sys
rnd = random.Random(7)
colours = ["red", "#ff0000", "#0a0b0c", "rgb(1, 2, 3)", "Navy", "transparent"]
units = ["px", "pt", "em", "%", "cm", ""]
families = ['"Times New Roman", serif', "Arial, Helvetica, sans-serif", "'Courier New', monospace", "Verdana"]
def declaration():
    k = rnd.randrange(12)
    if k == 0: return "color: " + rnd.choice(colours)
    if k == 1: return "background-color: " + rnd.choice(colours)
    if k == 2: return "margin-%s: %d%s" % (rnd.choice(["top", "left", "right", "bottom"]), rnd.randrange(40), rnd.choice(units))
    if k == 3: return "padding: %dpx %dpx" % (rnd.randrange(20), rnd.randrange(20))
    if k == 4: return "font-family: " + rnd.choice(families)
    if k == 5: return "font-size: %d%s" % (8 + rnd.randrange(20), rnd.choice(["pt", "px", "em"]))
    if k == 6: return "display: " + rnd.choice(["none", "block", "inline", "inline-block"]) + rnd.choice(["", " !important"])
    if k == 7: return "background-image: url(images/p%d.png)" % rnd.randrange(1000)
    if k == 8: return "border: 1px solid " + rnd.choice(colours)
    if k == 9: return "text-align: " + rnd.choice(["left", "center", "right", "justify"])
    if k == 10: return "width: %d%s" % (rnd.randrange(800), rnd.choice(units))
    return rnd.choice(["line-height: 1.5", "font-weight: bold", "x-unknown: 3", "color red", "float: left"])
lines, size = [], 0
while size < 8 << 20:
    line = "; ".join(declaration() for _ in range(1 + rnd.randrange(8)))
    lines.append(line)
    size += len(line) + 1
with open(sys.argv[1], "w") as f:
    f.write("\n".join(lines) + "\n")
PY
bytes=$(stat -c %s "$file")

# Python: best of three runs over the blocks, counting declarations.
read -r py_count py_seconds < <($py -c '
import sys, time, tinycss2
blocks = open(sys.argv[1]).read().splitlines()
best, count = None, 0
for _ in range(3):
    start = time.perf_counter()
    count = 0
    for block in blocks:
        for item in tinycss2.parse_declaration_list(block, skip_comments=True, skip_whitespace=True):
            if item.type == "declaration":
                count += 1
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(count, best)' "$file")

json=$(SGML_CSS_BENCH_FILE="$file" "$bench" --benchmark_filter=BM_css_read_declarations --benchmark_repetitions=3 \
  --benchmark_format=json 2>/dev/null)
read -r cpp_count cpp_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print(int(runs[0]["declarations"]), min(r["real_time"] for r in runs))' <<<"$json")

python3 - "$bytes" "$py_count" "$py_seconds" "$cpp_count" "$cpp_ms" <<'PY'
import sys
size, py_n, py_s, cpp_n, cpp_ms = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4]), float(sys.argv[5])
cpp_s = cpp_ms / 1000
print("file: %.1f MB" % (size / 1e6))
print("python tinycss2: %d declarations in %.3f s (%.1f MB/s)" % (py_n, py_s, size / 1e6 / py_s))
print("sgml_element css_string_to_declaration: %d slots in %.3f s (%.1f MB/s)" % (cpp_n, cpp_s, size / 1e6 / cpp_s))
print("ratio: %.1fx" % (py_s / cpp_s))
PY
[ -z "${2:-}" ] && rm -f "$file"
exit 0
