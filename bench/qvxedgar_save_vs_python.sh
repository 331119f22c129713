#!/usr/bin/env bash
# Times saving the Clorox 2022 10-K project as submission XML
# (qvxedgar_save_bench: a whole save_file to ".xml") against a Python writer
# of the same text: lxml builds the submission element with its comments
# and the Base64 contents of the six documents in 60-character lines,
# serialises it, and the file is written through a temporary file, synced
# and renamed over the target, its folder synced, as our safe save does. The
# Python text must equal ours byte for byte. Prints the best wall times, MB/s
# and the ratio, then the processor times alone (the two syncs are the same
# for both and take most of a save's wall time on a loaded disk).
# Usage: bench/qvxedgar_save_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_save_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_save_bench)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ours=$(SAVE_BENCH_OUT="$work" "$bench" --benchmark_format=csv --benchmark_min_time=2 2>/dev/null | grep '^"BM_')
our_ms=$(echo "$ours" | cut -d, -f3)
our_cpu=$(echo "$ours" | cut -d, -f4)

peer=$(/usr/bin/python3 - "$work" "$PWD/tests/data/ixbrl/clorox-2022-10-K" <<'PY'
import base64, os, sys, time
from lxml import etree

work, folder = sys.argv[1], sys.argv[2]
COR = "http://www.sec.gov/edgar/coreg"
COM = "http://www.sec.gov/edgar/common"
NSMAP = {"cor": COR, "com": COM, "comf": "http://www.sec.gov/edgar/feecommon",
         "xsi": "http://www.w3.org/2001/XMLSchema-instance"}
documents = [("clx-20220630_d2.htm", "10-K"), ("clx-20220630.xsd", "EX-101.SCH"),
             ("clx-20220630_cal.xml", "EX-101.CAL"), ("clx-20220630_def.xml", "EX-101.DEF"),
             ("clx-20220630_lab.xml", "EX-101.LAB"), ("clx-20220630_pre.xml", "EX-101.PRE")]

def coded(text):
    return "".join("%%%02X" % ord(c) if ord(c) < 0x20 or ord(c) > 0x7E or c in "%-;<>" else c for c in text)

def int32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v & 0x80000000 else v

def comment(parent, key, value, depth):
    c = etree.Comment(" Field: Pseudo-Tag; ID: %s; Data: %s " % (key, coded(value)))
    parent.append(c)
    c.tail = "\n" + " " * depth
    return c

def element(parent, ns, name, text, depth):
    e = etree.SubElement(parent, "{%s}%s" % (ns, name))
    if text is not None:
        e.text = text
    e.tail = "\n" + " " * depth
    return e

def section(parent, ns, name, depth):
    e = element(parent, ns, name, None, depth)
    e.text = "\n" + " " * (depth + 2)
    return e

def close(e, depth):
    # the last child's tail indents the parent's end tag
    e[-1].tail = "\n" + " " * depth

def write_submission(target):
    root = etree.Element("{%s}edgarSubmission" % COR, nsmap=NSMAP)
    root.text = "\n  "
    element(root, COR, "liveTestFlag", "LIVE", 2)
    flags = section(root, COR, "flags", 2)
    for name in ("confirmingCopyFlag", "overrideInternetFlag", "returnCopyFlag"):
        element(flags, COM, name, "false", 4)
    close(flags, 2)
    element(root, COR, "submissionType", "10-K", 2)
    contact = section(root, COR, "contact", 2)
    element(contact, COM, "name", "Filing Agent", 4)
    element(contact, COM, "phoneNumber", "510-271-7000", 4)
    close(contact, 2)
    filer = section(root, COR, "filer", 2)
    element(filer, COR, "filerId", "0000021076", 4)
    element(filer, COR, "filerCcc", "x1y2z3@a", 4)
    element(filer, COR, "fileNumber", "001-07151", 4)
    comment(filer, "Name", "", 4)
    comment(filer, "SIC", "", 4)
    close(filer, 2)
    sros = section(root, COR, "sros", 2)
    sros.text = "\n  "
    element(root, COR, "periodOfReport", "06-30-2022", 2)
    for name in ("shellCompanyFlag", "voluntaryFilerFlag", "wellKnownSeasonedIssuerFlag"):
        element(root, COR, name, None, 2)
    element(root, COR, "emergingGrowthCompanyFlag", "false", 2)
    element(root, COR, "smallBusinessFlag", "false", 2)
    notifications = section(root, COR, "notifications", 2)
    element(notifications, COM, "internetNotificationAddress", "filings@example.com", 4)
    close(notifications, 2)
    docs = section(root, COR, "documents", 2)
    for name, kind in documents:
        path = os.path.join(folder, name)
        doc = section(docs, COM, "document", 4)
        element(doc, COM, "conformedName", name, 6)
        element(doc, COM, "conformedDocumentType", kind, 6)
        st = os.stat(path)
        filetime = st.st_mtime_ns // 100 + 116444736000000000
        comment(doc, "Full Name", path, 6)
        comment(doc, "Relative Path", name, 6)
        comment(doc, "File Size", str(st.st_size), 6)
        comment(doc, "File Time", "%d %d" % (int32(filetime), int32(filetime >> 32)), 6)
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        lines = "".join("\n        " + data[i:i + 60] for i in range(0, len(data), 60))
        element(doc, COM, "contents", lines + "\n      ", 6)
        close(doc, 4)
    close(docs, 2)
    close(root, 0)
    root[-1].tail = "\n"
    text = etree.tostring(root)
    text = b'<?xml version="1.0" ?>\n' + text.replace(b"/>", b" />") + b"\n  "
    text = text.replace(b"\n", b"\r\n")
    temporary = target + ".tmp"
    with open(temporary, "wb") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, target)
    folder_fd = os.open(os.path.dirname(target), os.O_RDONLY | os.O_DIRECTORY)
    os.fsync(folder_fd)
    os.close(folder_fd)
    return len(text)

target = os.path.join(work, "python.xml")
best = best_cpu = 1e9
for _ in range(10):
    t, c = time.perf_counter(), time.process_time()
    size = write_submission(target)
    best = min(best, time.perf_counter() - t)
    best_cpu = min(best_cpu, time.process_time() - c)
same = open(target, "rb").read() == open(os.path.join(work, "clorox-10-K.xml"), "rb").read()
print(best * 1000, best_cpu * 1000, size, int(same))
PY
)
read -r py_ms py_cpu size same <<<"$peer"
[ "$same" = 1 ] || { echo "the Python text differs from ours" >&2; exit 1; }
awk -v o="$our_ms" -v p="$py_ms" -v oc="$our_cpu" -v pc="$py_cpu" -v n="$size" 'BEGIN {
  mb = n / 1048576
  printf "save the 10-K as .xml (%d bytes): ours %.1f ms (%.0f MB/s), Python lxml + base64 %.1f ms (%.0f MB/s), %.2fx\n", n, o, mb * 1000 / o, p, mb * 1000 / p, p / o
  printf "processor time alone: ours %.1f ms, Python %.1f ms, %.2fx\n", oc, pc, pc / oc
}'
