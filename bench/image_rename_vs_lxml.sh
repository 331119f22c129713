#!/usr/bin/env bash
# Times renaming an image's references across 1,000 HTML files (git-doc
# pages with an image and a link added) with image_rename_bench against a
# python3-lxml script making the same change to the same files (best of
# three), and prints the ratio. Usage: bench/image_rename_vs_lxml.sh [build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/image_rename_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target image_rename_bench)" >&2; exit 1; }
/usr/bin/python3 -c 'import lxml.html' 2>/dev/null || { echo "python3-lxml is not installed" >&2; exit 77; }
[ -d /usr/share/doc/git/html ] || { echo "git-doc is not installed" >&2; exit 77; }
pages=$(mktemp -d)
trap 'rm -rf "$pages"' EXIT
/usr/bin/python3 - "$pages" <<'PY'
import os, sys
src = "/usr/share/doc/git/html"
names = sorted(n for n in os.listdir(src) if n.endswith(".html"))
added = '<p><a href="images/logo.png"><img src="images/logo.png" alt="logo"></a></p>\n'
for i in range(1000):
    text = open(os.path.join(src, names[i % len(names)]), "rb").read().decode("utf-8", "replace")
    body = text.find("<body")
    if body >= 0:
        end = text.find(">", body) + 1
        text = text[:end] + "\n" + added + text[end:]
    open(os.path.join(sys.argv[1], "page%d.html" % i), "wb").write(text.encode("utf-8"))
PY
peer=$(/usr/bin/python3 - "$pages" <<'PY'
import os, sys, time
import lxml.html
folder = sys.argv[1]
files = sorted(os.path.join(folder, n) for n in os.listdir(folder) if n.endswith(".html"))
def rename(old, new):
    for name in files:
        tree = lxml.html.parse(name)
        changed = False
        for element in tree.iter():
            for attribute in ("src", "href"):
                if element.get(attribute) == old:
                    element.set(attribute, new)
                    changed = True
        if changed:
            tree.write(name, method="html", encoding="utf-8")
times = []
for i in range(3):
    start = time.perf_counter()
    rename("images/logo.png", "images/mark.png") if i % 2 == 0 else rename("images/mark.png", "images/logo.png")
    times.append(time.perf_counter() - start)
print(min(times) * 1000)
PY
)
ours=$(IMAGE_RENAME_PAGES="$pages" "$bench" --benchmark_format=json 2>/dev/null | /usr/bin/python3 -c '
import json, sys
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
runs = {b["name"].split("/")[0]: b["real_time"] * scale[b["time_unit"]] for b in json.load(sys.stdin)["benchmarks"]}
print(runs["BM_RenameAcrossFiles"])')
/usr/bin/python3 -c "o, p = float('$ours'), float('$peer'); print('rename 1000 files: ours %.1f ms, lxml %.1f ms, %.2fx' % (o, p, p / o))"
