#!/usr/bin/env bash
# Times python3-lxml wrapping the first 1k, 5k and 20k words of the Clorox
# 10-K in ix:nonNumeric elements and serialising the document, and
# stripping the Inline XBRL layer (the hidden header and every ix tag) and
# serialising as HTML; beside them ixbrl_map_bench's commit of as many added
# facts and remove_ixbrl, each without the parse or mapping before it.
# Usage: bench/ixbrl_edit_vs_lxml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/ixbrl_map_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target ixbrl_map_bench)" >&2; exit 1; }
py=/usr/bin/python3
filing=${CADREL_IXBRL_FILE:-$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm}
$py - "$filing" <<'PY'
import re, sys, time
from lxml import etree
IX = 'http://www.xbrl.org/2013/inlineXBRL'
WORD = re.compile(r'\S+')

def wrap(tree, count):
    made = 0
    for element in list(tree.iter()):
        if made >= count:
            break
        if not isinstance(element.tag, str) or not element.text or not element.text.strip():
            continue
        text = element.text
        spans = [m.span() for m in WORD.finditer(text)][:count - made]
        element.text = text[:spans[0][0]]
        for i, (a, b) in enumerate(spans):
            fact = etree.Element('{%s}nonNumeric' % IX, name='dei:Word', contextRef='c')
            fact.text = text[a:b]
            fact.tail = text[b:spans[i + 1][0]] if i + 1 < len(spans) else text[b:]
            element.insert(i, fact)
        made += len(spans)
    return made, etree.tostring(tree)

def strip(tree):
    for header in tree.iter('{%s}header' % IX):
        holder = header.getparent()
        (holder if holder is not None and 'none' in (holder.get('style') or '') else header).getparent().remove(
            holder if holder is not None and 'none' in (holder.get('style') or '') else header)
        break
    names = {e.tag for e in tree.iter() if isinstance(e.tag, str) and e.tag.startswith('{%s}' % IX)}
    etree.strip_tags(tree, *names)
    return etree.tostring(tree, method='html')

def best(step):
    times = []
    for _ in range(5):
        tree = etree.parse(sys.argv[1], etree.XMLParser(huge_tree=True))
        start = time.perf_counter()
        step(tree)
        times.append((time.perf_counter() - start) * 1000)
    return sorted(times)[len(times) // 2]

for count in (1000, 5000, 20000):
    print('lxml wrap %d words and serialise: %.1f ms' % (count, best(lambda t: wrap(t, count))))
print('lxml strip the layer and serialise: %.1f ms' % best(strip))
PY
"$bench" --benchmark_filter='Commit|Remove' 2>&1 | awk '/^BM_/ {printf "%s: %s %s\n", $1, $2, $3}'
