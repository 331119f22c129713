#!/bin/sh
# HTMLTidyCode (options 0xC7) and HTMLToXHTML (options 7) page by page
# through CadrelBasic, one process a page as the tidy program runs, beside
# HTML Tidy (tidy -q, tidy -q -asxhtml) over the same pages: the first 216
# pages of Python's library manual (/usr/share/doc/python3.11/html/library).
# The figure is CPU time (perf stat's task-clock over all the processes),
# which a machine loaded by other work changes less than wall time; the
# output goes to /dev/null on both sides.
# Usage: bench/sgml_tidy_pages_vs_tidy.sh [build folder] [pages]
set -eu
build=${1:-build}
count=${2:-216}
program="$build/Applications/Console/CadrelBasic"
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }
command -v tidy > /dev/null || { echo "tidy is needed" >&2; exit 1; }
command -v perf > /dev/null || { echo "perf is needed" >&2; exit 1; }
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
find /usr/share/doc/python3.11/html/library -name '*.html' | sort | head -n "$count" > "$work/pages"
n=0
while read -r page; do
  n=$((n + 1))
  printf 'int main() {\n  string s;\n  s = HTMLTidyCode("%s", 0xC7);\n  StringToFile(s, "/dev/null");\n  return 0;\n}\n' "$page" > "$work/t$n.cx"
  printf 'int main() {\n  string s;\n  s = HTMLToXHTML("%s", 7);\n  StringToFile(s, "/dev/null");\n  return 0;\n}\n' "$page" > "$work/x$n.cx"
done < "$work/pages"
cpu_ms() { perf stat -x, -e task-clock sh -c "$1" 2>&1 >/dev/null | tail -n 1 | cut -d, -f1; }
export program work
for kind in t x; do
  ours=$(cpu_ms "for f in \"\$work\"/$kind*.cx; do \"\$program\" \"\$f\" > /dev/null 2>&1; done")
  if [ "$kind" = t ]; then peer="tidy -q" label=tidy; else peer="tidy -q -asxhtml" label=xhtml; fi
  theirs=$(cpu_ms "while read -r p; do $peer \"\$p\" > /dev/null 2>&1 || true; done < \"\$work/pages\"")
  awk -v l="$label" -v n="$n" -v a="$ours" -v b="$theirs" -v p="$peer" \
    'BEGIN { printf "%s over %d pages: ours %.0f ms CPU, %s %.0f ms CPU, ratio %.2f\n", l, n, a, p, b, a / b }'
done
