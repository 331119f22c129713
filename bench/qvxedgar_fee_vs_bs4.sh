#!/usr/bin/env bash
# Writes an HTML fee rate table of 500 forms (an interest row for every
# tenth), times BeautifulSoup (python3-bs4, html.parser) reading its first
# table into per-form rates with the same header look-up and rate scaling,
# then qvxedgar_fee_bench loading the same file into a forms library of those
# 500 forms, and prints the ratio. Also reports the summary of a project with
# 500 existing series and class entries.
# Usage: bench/qvxedgar_fee_vs_bs4.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_fee_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_fee_bench)" >&2; exit 1; }
table=$(mktemp --suffix=.htm)
trap 'rm -f "$table"' EXIT

/usr/bin/python3 - "$table" <<'PY'
import sys
kinds = ["Offering", "Flat", "Transactional", "Proceeds"]
rows = ["<html><body><table>\r\n<tr><th>Form Type</th><th>Fee Rate</th><th>Validity Date</th>"
        "<th>Fee / Interest</th><th>Fee Type</th></tr>\r\n"]
for i in range(500):
    rows.append("<tr><td>F-%03d</td><td>0.0001531</td><td>10/01/2025</td><td>Fee</td><td>%s</td></tr>\r\n"
                % (i, kinds[i % 4]))
    if i % 10 == 0:
        rows.append("<tr><td>F-%03d</td><td>0.0719</td><td>10/01/2025</td><td>Interest</td><td>Proceeds</td></tr>\r\n" % i)
rows.append("</table></body></html>\r\n")
open(sys.argv[1], "w", newline="").write("".join(rows))
PY

py_us=$(/usr/bin/python3 - "$table" <<'PY'
import sys, time
from bs4 import BeautifulSoup
names = {"form type": "form", "formtype": "form", "fee rate": "rate", "feerate": "rate",
         "validity date": "validity", "validitydate": "validity", "fee / interest": "which",
         "fee /interest": "which", "fee type": "kind", "feetype": "kind"}
kinds = {"offering": 1, "flat": 2, "transactional": 3, "proceeds": 4}
def load(path):
    with open(path, encoding="latin-1") as f:
        soup = BeautifulSoup(f.read(), "html.parser")
    rows = soup.find("table").find_all("tr")
    header = [c.get_text(strip=True).lower() for c in rows[0].find_all(["td", "th"])]
    columns = {names[h]: i for i, h in enumerate(header) if h in names}
    forms = {}
    for row in rows[1:]:
        cells = [c.get_text(strip=True) for c in row.find_all(["td", "th"])]
        record = forms.setdefault(cells[columns["form"]], {"fee_type": 255})
        rate = float(cells[columns["rate"]])
        validity = cells[columns["validity"]] if "validity" in columns else "Unknown"
        kind = kinds.get(cells[columns["kind"]].lower(), 5)
        which = cells[columns["which"]].lower()
        if which == "fee":
            record.update(fee_rate=rate if rate > 0.001 else rate * 100, fee_type=kind, fee_validity=validity)
        elif which == "interest":
            record.update(interest_rate=rate * 100 if rate < 0.1 else rate, interest_validity=validity)
            if record["fee_type"] == 255: record["fee_type"] = kind
    return forms
best = None
for _ in range(5):
    start = time.perf_counter()
    forms = load(sys.argv[1])
    t = time.perf_counter() - start
    best = t if best is None else min(best, t)
assert len(forms) == 500
print("%.1f" % (best * 1e6))
PY
)
csv=$(FEE_TABLE="$table" "$bench" --benchmark_format=csv 2>/dev/null)
ours_us=$(echo "$csv" | awk -F, '/BM_LoadFeeTable500/ {print $4; exit}')
summary_ms=$(echo "$csv" | awk -F, '/BM_Summary500Series/ {print $4; exit}')
echo "fee table of 500 forms, one load: ours ${ours_us} us, BeautifulSoup ${py_us} us, ratio $(awk -v a="$py_us" -v b="$ours_us" 'BEGIN {printf "%.1f", a / b}')x"
echo "summary of a project with 500 existing series/class entries: ${summary_ms} ms"
