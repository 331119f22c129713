#!/usr/bin/env bash
# Times lxml building and serialising a document of 100,000 paragraphs of
# twelve words (every third with a bold word, every fourth with a coloured
# one), then html_writer_bench writing the same document through the HTML
# writer, and prints both rates and the ratio.
# Usage: bench/html_writer_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/html_writer_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target html_writer_bench)" >&2; exit 1; }
# Debian's python3-lxml lives with the system Python.
py=python3
$py -c 'import lxml' 2>/dev/null || py=/usr/bin/python3
$py -c 'import lxml' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 1; }

read -r py_bytes py_seconds < <($py -c '
import time
from lxml import etree, html
PARAGRAPHS = 100000
vocabulary = ["alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
              "iota", "kappa", "lambda", "mu", "nu", "xi", "omicron", "pi"]
def words(i, first, last):
    return " ".join(vocabulary[(i + w * 7) % 16] for w in range(first, last))
def build():
    root = etree.Element("html")
    head = etree.SubElement(root, "head")
    etree.SubElement(head, "title").text = "Benchmark"
    body = etree.SubElement(root, "body")
    for i in range(PARAGRAPHS):
        p = etree.SubElement(body, "p")
        p.text = words(i, 0, 4) + " "
        if i % 3 == 0:
            b = etree.SubElement(p, "b")
            b.text = words(i, 4, 5)
            tail = b
        else:
            p.text += words(i, 4, 5)
            tail = None
        middle = " " + words(i, 5, 8) + " "
        if tail is None:
            p.text += middle
        else:
            tail.tail = middle
        if i % 4 == 0:
            span = etree.SubElement(p, "font", style="color: maroon")
            span.text = words(i, 8, 9)
            span.tail = " " + words(i, 9, 12)
        else:
            rest = words(i, 8, 9) + " " + words(i, 9, 12)
            last = p[-1] if len(p) else None
            if last is None:
                p.text += rest
            else:
                last.tail += rest
    return html.tostring(root, doctype="<!doctype html>", encoding="utf-8")
best = None
for _ in range(3):
    start = time.perf_counter()
    out = build()
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(len(out), best)')

json=$("$bench" --benchmark_filter=BM_html_writer_paragraphs --benchmark_repetitions=3 --benchmark_format=json 2>/dev/null)
read -r cpp_bytes cpp_ms < <(python3 -c '
import json, sys
runs = [r for r in json.loads(sys.stdin.read())["benchmarks"] if r.get("run_type") == "iteration"]
print(int(runs[0]["bytes"]), min(r["real_time"] for r in runs))' <<<"$json")

python3 - "$py_bytes" "$py_seconds" "$cpp_bytes" "$cpp_ms" <<'PY'
import sys
py_bytes, py_s, cpp_bytes, cpp_ms = int(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4])
cpp_s = cpp_ms / 1000
n = 100000
print("lxml build + serialise: %d paragraphs, %.1f MB in %.3f s (%.0f paragraphs/s)" % (n, py_bytes / 1e6, py_s, n / py_s))
print("html_code para_begin/add_text/para_complete: %d paragraphs, %.1f MB in %.3f s (%.0f paragraphs/s)"
      % (n, cpp_bytes / 1e6, cpp_s, n / cpp_s))
print("ratio (writer / lxml): %.2fx" % (py_s / cpp_s))
PY
