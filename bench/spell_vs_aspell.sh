#!/usr/bin/env bash
# Times the spell checker's search for mistakes over the 10 MB plain and HTML
# texts of spell_mistakes_bench against `aspell list` (Debian's aspell with
# aspell-en; `--mode=html` for the HTML) on the same files, best of three,
# and prints the ratios.
# Usage: bench/spell_vs_aspell.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/spell_mistakes_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target spell_mistakes_bench)" >&2; exit 1; }
csv=$("$bench" --benchmark_format=csv 2>/dev/null)
plain=$(echo "$csv" | awk -F, '/BM_MistakesPlainText/ {print $3 / 1000}')
html=$(echo "$csv" | awk -F, '/BM_MistakesHtml/ {print $3 / 1000}')
best() {
  /usr/bin/python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(3):
    with open(sys.argv[1], "rb") as source:
        start = time.perf_counter()
        subprocess.run(["aspell", "--lang=en"] + sys.argv[2:] + ["list"], stdin=source,
                       stdout=subprocess.DEVNULL, check=True)
        took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
}
aspell_plain=$(best /tmp/spell_bench.txt --mode=none)
aspell_html=$(best /tmp/spell_bench.html --mode=html)
echo "plain: $(stat -c %s /tmp/spell_bench.txt) bytes, ours ${plain} s, aspell list ${aspell_plain} s"
echo "html:  $(stat -c %s /tmp/spell_bench.html) bytes, ours ${html} s, aspell list ${aspell_html} s"
/usr/bin/python3 -c "print('ratio (aspell / ours): plain %.2f, html %.2f' % ($aspell_plain / $plain, $aspell_html / $html))"
