#!/usr/bin/env bash
# Times Python's csv (reading 100,000 x 10 cells into lists and writing them
# out) and xml.etree (writing the same cells as a sheet-like tree and parsing
# it back), runs data_sheet_bench on the same cells, and prints the ratios.
# Usage: bench/data_sheet_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/data_sheet_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target data_sheet_bench)" >&2; exit 1; }

read -r py_csv_in py_csv_out py_xml < <(python3 - <<'PY'
import csv, io, time, xml.etree.ElementTree as E
rows = [[('say "hi", %d' % r) if c == 3 else 'cell%d' % (r * 10 + c) for c in range(10)] for r in range(100000)]
buf = io.StringIO(); csv.writer(buf).writerows(rows); text = buf.getvalue()
def best(f):
    b = None
    for _ in range(3):
        s = time.perf_counter(); f(); t = time.perf_counter() - s
        b = t if b is None or t < b else b
    return b
def read(): list(csv.reader(io.StringIO(text)))
def write(): csv.writer(io.StringIO(), quoting=csv.QUOTE_MINIMAL).writerows(rows)
def xml_round():
    s = E.Element('s', cols='10', rows='100000')
    for r, row in enumerate(rows):
        re_ = E.SubElement(s, 'r', p=str(r))
        for c, v in enumerate(row):
            E.SubElement(re_, 'c', p=str(c)).text = v
    E.fromstring(E.tostring(s))
print(best(read) * 1000, best(write) * 1000, best(xml_round) * 1000)
PY
)
out=$("$bench" --benchmark_format=csv 2>/dev/null | grep '^"BM_')
ms() { echo "$out" | grep "^\"$1\"" | cut -d, -f3; }
printf 'CSV import:   ours %8.1f ms  python %8.1f ms  ratio %.2f\n' "$(ms BM_CsvImport)" "$py_csv_in" "$(echo "$py_csv_in / $(ms BM_CsvImport)" | bc -l)"
printf 'CSV export:   ours %8.1f ms  python %8.1f ms  ratio %.2f\n' "$(ms BM_CsvExport)" "$py_csv_out" "$(echo "$py_csv_out / $(ms BM_CsvExport)" | bc -l)"
printf 'XML out+in:   ours %8.1f ms  python %8.1f ms  ratio %.2f\n' "$(ms BM_XmlExportImport)" "$py_xml" "$(echo "$py_xml / $(ms BM_XmlExportImport)" | bc -l)"
