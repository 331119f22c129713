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
# libxlsxwriter: the same cells from C, best of three runs.
if [ -f /usr/include/xlsxwriter.h ]; then
  work=$(mktemp -d)
  cat > "$work/peer.c" <<'C'
#include <stdio.h>
#include <time.h>
#include <xlsxwriter.h>
int main(int argc, char** argv) {
  static const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
  double best = 0;
  for (int run = 0; run < 3; ++run) {
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    lxw_workbook* book = workbook_new(argv[1]);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00_);(#,##0.00)");
    char text[64];
    for (int r = 0; r < 100000; ++r) {
      snprintf(text, sizeof text, "row %d", r);
      worksheet_write_string(sheet, r, 0, text, NULL);
      worksheet_write_string(sheet, r, 1, words[r % 6], NULL);
      worksheet_write_number(sheet, r, 2, r * 7 + (r % 100) / 100.0, money);
      worksheet_write_string(sheet, r, 3, words[(r / 6) % 6], bold);
      for (int c = 4; c < 10; ++c) worksheet_write_number(sheet, r, c, (double)r * c, NULL);
    }
    if (workbook_close(book) != LXW_NO_ERROR) return 1;
    clock_gettime(CLOCK_MONOTONIC, &b);
    double ms = (b.tv_sec - a.tv_sec) * 1e3 + (b.tv_nsec - a.tv_nsec) / 1e6;
    if (run == 0 || ms < best) best = ms;
  }
  printf("%.1f\n", best);
  return 0;
}
C
  if cc -O2 -o "$work/peer" "$work/peer.c" -lxlsxwriter 2>/dev/null; then
    ms=$("$work/peer" "$work/peer.xlsx")
    echo "libxlsxwriter: $ms ms, $(awk -v a="$ms" -v b="$ours" 'BEGIN {printf "%.1f", a / b}') times export_xlsx's time"
  fi
  rm -rf "$work"
else
  echo "libxlsxwriter: not installed (Debian's libxlsxwriter-dev)"
fi
