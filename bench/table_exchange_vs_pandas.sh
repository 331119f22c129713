#!/usr/bin/env bash
# Times the table exchange loading, analysing and writing (CSV and HTML)
# every table of an HTML document against pandas.read_html + to_csv on the
# same tables, prints the ratio, then checks what the exchange wrote: the
# text count of each source table equals that of its written table, each
# CSV parses with Python's csv into rows whose cell texts equal lxml's
# text_content() of the source cells (white space collapsed, nil dashes
# aside), and each written TABLE passes "tidy -q -e" without an error and
# parses with html5lib.
# Usage: bench/table_exchange_vs_pandas.sh [build folder] document.htm
# Needs python3-pandas, python3-lxml, python3-html5lib and tidy.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
document=${2:?name an HTML document with tables}
bench="$build/bench/table_exchange_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target table_exchange_bench)" >&2; exit 1; }
py=${PYTHON:-/usr/bin/python3}  # the Debian packages live there
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours=$(TABLE_EXCHANGE_SOURCE="$document" "$bench" --benchmark_format=csv --benchmark_repetitions=5 \
         --benchmark_report_aggregates_only=true 2>/dev/null | awk -F, '/_median/ {print $3 / 1000}')
theirs=$("$py" - "$document" <<'PY'
import io, sys, time, warnings
import pandas as pd
warnings.simplefilter("ignore")
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
best = None
for _ in range(5):
    start = time.perf_counter()
    for table in pd.read_html(io.StringIO(text)):
        table.to_csv()
    spent = time.perf_counter() - start
    best = spent if best is None or spent < best else best
print(best)
PY
)
"$py" -c "import sys; o, t = float(sys.argv[1]), float(sys.argv[2]); print(f'table exchange {o*1000:.1f} ms, pandas {t*1000:.1f} ms: {t/o:.1f}x')" "$ours" "$theirs"

TABLE_EXCHANGE_SOURCE="$document" "$bench" --dump "$work"
"$py" - "$document" "$work" <<'PY'
import csv, io, re, subprocess, sys, warnings
import html5lib
from lxml import html as lhtml
warnings.simplefilter("ignore")
document, work = sys.argv[1], sys.argv[2]
root = lhtml.parse(document).getroot()
tables = [t for t in root.iter() if isinstance(t.tag, str) and t.tag.lower() == "table"]
NILS = {"-", "--", "---", "\u2013", "\u2014"}
def norm(s):
    s = re.sub(r"[\s\u00a0]+", " ", s).strip()
    return "" if s in NILS else s
def squash(s):
    return re.sub(r"[\s\u00a0]+", "", s)
failures = {"count": 0, "csv": 0, "tidy": 0, "html5lib": 0}
counts = [line.split() for line in open(f"{work}/counts.txt")]
for n, rc, before, after in counts:
    n = int(n)
    if int(rc) < 0:
        print(f"table {n}: result {int(rc) & 0xFFFFFFFF:#x}")
        failures["count"] += 1
        continue
    if before != after:
        failures["count"] += 1
        print(f"table {n}: text count {before} -> {after}")
    # The CSV's texts against the source cells' texts, cell by cell in order.
    raw = open(f"{work}/{n}.csv", "rb").read().decode("utf-8", errors="replace")
    ours = "".join(norm(field) for row in csv.reader(io.StringIO(raw, newline="")) for field in row)
    source = tables[n] if n < len(tables) else None
    cells = [c for c in source.iter() if isinstance(c.tag, str) and c.tag.lower() in ("td", "th")] if source is not None else []
    theirs = "".join(norm(c.text_content()) for c in cells)
    if squash(ours) != squash(theirs):
        failures["csv"] += 1
        a, b = squash(ours), squash(theirs)
        i = next((k for k in range(min(len(a), len(b))) if a[k] != b[k]), min(len(a), len(b)))
        print(f"table {n}: CSV text differs at {i}: {a[max(0, i-20):i+30]!r} vs {b[max(0, i-20):i+30]!r}")
    page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title></head><body>" + \
           open(f"{work}/{n}.htm", encoding="utf-8", errors="replace").read() + "</body></html>"
    tidy = subprocess.run(["tidy", "-q", "-e"], input=page.encode("utf-8"), capture_output=True)
    errors = [l for l in tidy.stderr.decode("utf-8", "replace").splitlines() if "Error:" in l]
    if errors or tidy.returncode >= 2:
        failures["tidy"] += 1
        print(f"table {n}: tidy {errors[:2]}")
    try:
        html5lib.HTMLParser(strict=True).parse(page)
    except Exception as error:  # a parse error of the strict parser
        failures["html5lib"] += 1
        print(f"table {n}: html5lib {error}")
print(f"{len(counts)} tables; failures: {failures}")
PY
