#!/usr/bin/env bash
# Times the workbook writer (xlsx_bench: 100,000 rows of 10 columns) against
# python3-xlsxwriter and openpyxl writing the same cells, and prints the
# ratios. Usage: bench/xlsx_vs_peers.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/xlsx_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target xlsx_bench)" >&2; exit 1; }

ours=$("$bench" --benchmark_format=csv 2>/dev/null | awk -F, '/BM_ExportWorkbook/ {print $4}')
echo "export_xlsx:  ${ours} ms"

peer() {
  /usr/bin/python3 - "$1" <<'PY'
import sys, tempfile, time, os
kind = sys.argv[1]
words = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot"]
def rows():
    for r in range(100000):
        yield r, ["row %d" % r, words[r % 6], float("%d.%02d" % (r * 7, r % 100)), words[(r // 6) % 6]] + \
                 [r * c for c in range(4, 10)]
best = None
for _ in range(3):
    path = tempfile.mktemp(suffix=".xlsx")
    start = time.perf_counter()
    if kind == "xlsxwriter":
        import xlsxwriter
        book = xlsxwriter.Workbook(path)
        sheet = book.add_worksheet("Data")
        bold = book.add_format({"bold": True})
        money = book.add_format({"num_format": "#,##0.00_);(#,##0.00)"})
        for r, values in rows():
            sheet.write_string(r, 0, values[0])
            sheet.write_string(r, 1, values[1])
            sheet.write_number(r, 2, values[2], money)
            sheet.write_string(r, 3, values[3], bold)
            for c in range(4, 10):
                sheet.write_number(r, c, values[c])
        book.close()
    else:
        import openpyxl
        from openpyxl.styles import Font
        book = openpyxl.Workbook()
        sheet = book.active
        sheet.title = "Data"
        bold = Font(bold=True)
        for r, values in rows():
            sheet.append(values)
            sheet.cell(row=r + 1, column=4).font = bold
        book.save(path)
    elapsed = time.perf_counter() - start
    os.remove(path)
    best = elapsed if best is None else min(best, elapsed)
print("%.1f" % (best * 1000))
PY
}

for kind in xlsxwriter openpyxl; do
  if /usr/bin/python3 -c "import $kind" 2>/dev/null; then
    ms=$(peer "$kind")
    echo "$kind: $ms ms, $(awk -v a="$ms" -v b="$ours" 'BEGIN {printf "%.1f", a / b}') times export_xlsx's time"
  else
    echo "$kind: not installed"
  fi
done
if ls /usr/lib/*/libxlsxwriter.so* >/dev/null 2>&1; then
  echo "libxlsxwriter: installed, no driver here yet"
else
  echo "libxlsxwriter: not installed (Debian's libxlsxwriter-dev)"
fi
