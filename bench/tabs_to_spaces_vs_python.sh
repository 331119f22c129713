#!/bin/bash
# Tabs to spaces over 10 MB with 100,000 tab entities against Python's
# re.sub over the same file. Usage: bench/tabs_to_spaces_vs_python.sh BUILD_DIR
build=${1:?usage: tabs_to_spaces_vs_python.sh BUILD_DIR}
file=$(mktemp --suffix=.htm) || exit 2
trap 'rm -f "$file"' EXIT
python3 - "$file" <<'PY'
import sys
forms = ["&#9;", "&#x9;", "&#09;", "&Tab;"]
with open(sys.argv[1], "w", newline="") as out:
    for i in range(100000):
        out.write("<p>Item %06d%sAmount <b>%d</b> carried over to the next column of text</p>\n" % (i, forms[i % 4], i * 7))
PY
peer=$(python3 - "$file" <<'PY'
import re, sys, time
text = open(sys.argv[1], newline="").read()
tab = re.compile(r"&(?:#0*9|#[xX]0*9|Tab);")
best = None
for _ in range(5):
    start = time.perf_counter()
    out, count = tab.subn(" ", text)
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
assert count == 100000
print("%.1f" % (best * 1000))
PY
)
figures=$(TABS_TO_SPACES_FILE="$file" "$build/bench/tabs_to_spaces_bench" --benchmark_format=csv 2>/dev/null)
ours=$(echo "$figures" | awk -F, '$1 ~ /^"BM_TabsToSpaces\// {print $4}')
with_undo=$(echo "$figures" | awk -F, '$1 ~ /^"BM_TabsToSpacesWithUndo\// {print $4}')
echo "tabs to spaces: ${ours} ms (with undo: ${with_undo} ms), Python re.sub: ${peer} ms"
python3 -c "import sys; o=float('$ours'); p=float('$peer'); print('ratio (python / ours): %.2f' % (p / o))"
