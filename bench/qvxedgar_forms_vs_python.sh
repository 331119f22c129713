#!/usr/bin/env bash
# Times loading the shipped EDGAR forms data file (qvxedgar_forms_bench,
# 1,000 loads, each reading the file) against a Python reader of the same format
# (reading the file each time too; the same lines,
# keys, field lists, tabs, descriptions and form-name order; best of three
# rounds of 20 loads), and the look-up of every form name against Python's
# bisect over the sorted names; prints each pair and its ratio.
# Usage: bench/qvxedgar_forms_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_forms_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_forms_bench)" >&2; exit 1; }
forms="Templates/EDGAR/EDGARLink Forms.dat"

peer=$(/usr/bin/python3 - "$forms" Modules/EDGAR/submission/edgar_field_table.inc <<'PY'
import bisect, functools, re, sys, time
forms_file, field_table = sys.argv[1], sys.argv[2]
keys = {}
for line in open(field_table, encoding="latin-1"):
    m = re.match(r'EDGAR_FIELD\("([^"]*)"', line)
    if m:
        keys[m.group(1).lower()] = len(keys)
tabs = {"d": 1, "n": 2, "r": 4, "o": 8, "fa": 16, "fb": 32, "fc": 64, "fd": 128, "fe": 256, "ff": 512,
        "c": 1024, "sa": 2048, "sb": 4096, "sc": 8192, "ac": 16384}
sec16 = {"3", "3/a", "4", "4/a", "5", "5/a"}
def truth(v):
    v = v.lower()
    if v in ("true", "yes", "y", "x", "[x]", "|x|", "/x/", "t"):
        return 1
    try:
        return 1 if int(v) else 0
    except ValueError:
        return 0
def compare(a, b):
    a, b = a.replace(" ", "/"), b.replace(" ", "/")
    i = j = 0
    while True:
        ca = a[i] if i < len(a) else ""
        cb = b[j] if j < len(b) else ""
        if ca.isdigit() and cb.isdigit():
            ia, jb = i, j
            while ia < len(a) and a[ia].isdigit(): ia += 1
            while jb < len(b) and b[jb].isdigit(): jb += 1
            x, y = int(a[i:ia]), int(b[j:jb])
            if x != y: return -1 if x < y else 1
            if jb == len(b): return 0 if ia == len(a) else 1
            if ia == len(a): return -1
            i, j = ia, jb
            continue
        if ca == "" and cb == "": return 0
        if ca == "": return -1
        if ca != cb: return -1 if ca < cb else 1
        i += 1; j += 1
def load(data):
    lines = re.split(r"\r\n|\r|\n", data)[:-1]
    version = lines[0] if lines and len(lines[0]) < 32 else ""
    allow = False
    forms, record, skipping, descriptions = [], None, False, []
    for line in lines[2:]:
        if not line: continue
        if line[0] == "[" and len(line) > 2:
            if record is not None and not record["counted"]: forms.pop()
            name = line[1:-1]
            skipping = not allow and name.lower() in sec16
            record = None
            if not skipping:
                record = {"name": name[:63], "template": "", "required": [21], "optional": [], "hidden": [],
                          "tabs": 0, "counted": False, "fee": False, "act": "", "category": 255}
                forms.append(record)
            continue
        if skipping: continue
        if line[0] == "#":
            if line.lower() == "# allow legacy section 16": allow = True
            continue
        key, sep, value = line.partition("=")
        if not sep or record is None: continue
        k = key.lower()
        if k == "template":
            record["template"] = value[:63]; record["counted"] = True
            fee = "fee" in value.lower() or value == "CoReg_Serial"
            if "ABS-EE" in record["name"]: fee = False
            if "POS AM" in record["name"]: fee = True
            record["fee"] = fee
        elif k in ("ccfn", "ccsfn", "newnotallowed"): record[k] = truth(value)
        elif k == "act": record["act"] = value[:4]
        elif k == "category": record["category"] = int(value) & 255 if value else 255
        elif k == "description":
            text = value or ("Amendment to Form " + record["name"][:-2] if "/A" in record["name"] else "No Description available")
            text = text.replace(" *** Removed from EDGAR", ".\r\n\r\n*** Removed from EDGAR")
            text += ". \r\n\r\n\r\n" + ("This form type may have filing fees." if record["fee"] else "There are no filing fees for this form type.")
            descriptions.append(text)
        elif k == "tabs":
            for letter in value.split(","): record["tabs"] |= tabs.get(letter.strip().lower(), 0)
        elif k in keys:
            kind = "required" if value[:1] == "R" else "hidden" if value[:1] == "H" else "optional"
            if len(record[kind]) < 63: record[kind].append(keys[k])
    if record is not None and not record["counted"]: forms.pop()
    forms.sort(key=functools.cmp_to_key(lambda a, b: compare(a["name"], b["name"])))
    return version, forms
def read():
    with open(forms_file, encoding="latin-1", newline="") as f:
        return f.read()
best = None
for _ in range(3):
    start = time.perf_counter()
    for _ in range(20): version, forms = load(read())
    t = (time.perf_counter() - start) / 20
    best = t if best is None else min(best, t)
names = [f["name"] for f in forms]
best_lookup = None
for _ in range(3):
    start = time.perf_counter()
    for _ in range(100):
        found = 0
        for n in names:
            i = bisect.bisect_left(names, n)
            found += i < len(names) and names[i] == n
    t = (time.perf_counter() - start) / 100
    best_lookup = t if best_lookup is None else min(best_lookup, t)
print("%.1f %.1f %d" % (best * 1e6, best_lookup * 1e6, len(forms)))
PY
)
read -r py_load py_lookup py_count <<<"$peer"
csv=$("$bench" --benchmark_format=csv 2>/dev/null)
ours_load=$(echo "$csv" | awk -F, '/BM_LoadFormsLibrary/ {print $4; exit}')
ours_lookup=$(echo "$csv" | awk -F, '/BM_LookupEveryForm/ {print $4; exit}')
echo "load_forms_library ($py_count forms), one load: ours ${ours_load} us, Python ${py_load} us, ratio $(awk -v a="$py_load" -v b="$ours_load" 'BEGIN {printf "%.1f", a / b}')x"
echo "lookup_form_type over every name: ours ${ours_lookup} us, Python bisect ${py_lookup} us, ratio $(awk -v a="$py_lookup" -v b="$ours_lookup" 'BEGIN {printf "%.1f", a / b}')x"
