#!/usr/bin/env bash
# Times mapping and extracting the 100 MB filing of qvxedgar_archive_bench
# against a Python 3 line scanner of the same work (the documents found by
# their tags, text lines written with CR LF, XML wrappers removed, images
# uudecoded with binascii; each document a file of its own in an empty
# folder; best of three rounds) and prints the ratios at equal durability:
# without a flush, as an extraction writes its new files (and as Python's
# open/write/close leaves them), and with every file flushed once at the end
# (our batch's syncfs against Python's os.sync()).
# Usage: bench/qvxedgar_archive_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_archive_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_archive_bench)" >&2; exit 1; }
results=$("$bench" --benchmark_format=csv 2>/dev/null)
ours=$(echo "$results" | awk -F, '/BM_ArchiveMapAndExtract\// {print $3}')
ours_flushed=$(echo "$results" | awk -F, '/BM_ArchiveMapAndExtractFlushed\// {print $3}')
ours_page=$(echo "$results" | awk -F, '/BM_FilingRowsPage/ {print $3}')
peer=$(/usr/bin/python3 - /tmp/qvxedgar_archive_bench.txt <<'PY'
import binascii, os, shutil, sys, time
path = sys.argv[1]
def run():
    out = "/tmp/qvxedgar_archive_bench.py.d"  # a folder, a file a document
    with open(path, "rb") as f:
        lines = f.read().split(b"\n")
    i, n, docs = 0, len(lines), 0
    while i < n:
        if lines[i].upper().find(b"<DOCUMENT>") < 0:
            i += 1
            continue
        name = b""
        while i < n and lines[i].upper().find(b"<TEXT>") < 0:
            if lines[i].startswith(b"<FILENAME>"):
                name = lines[i][10:].strip()
            i += 1
        i += 1
        first = i
        while i < n and lines[i][:10].upper().find(b"</TEXT>") < 0 and lines[i].upper().find(b"</DOCUMENT>") < 0:
            i += 1
        body = lines[first:i]
        ext = name.rsplit(b".", 1)[-1].lower()
        if ext in (b"jpg", b"gif", b"zip", b"xls"):
            data = bytearray()
            for line in body:
                if line.startswith(b"begin") or not line.strip():
                    continue
                if line.startswith(b"end"):
                    break
                data += binascii.a2b_uu(line)
            blob = bytes(data)
        else:
            if ext in (b"xml", b"xsd") and body and body[0] == b"<XML>":
                body = body[1:-1] if body[-1] == b"</XML>" else body[1:]
            blob = b"".join(l[2:] + b"\r\n" if l.startswith(b"- -") else l + b"\r\n" for l in body)
        with open("%s/%d_%s" % (out, docs, name.decode()), "wb") as w:
            w.write(blob)
        docs += 1
    return docs
# Best of three rounds, without and with a flush of the files at the end.
bests = []
for flush in (False, True):
    best = None
    for _ in range(3):
        shutil.rmtree("/tmp/qvxedgar_archive_bench.py.d", ignore_errors=True)
        os.mkdir("/tmp/qvxedgar_archive_bench.py.d")
        os.sync()
        t = time.perf_counter()
        run()
        if flush:
            os.sync()
        e = (time.perf_counter() - t) * 1000
        best = e if best is None else min(best, e)
    bests.append("%.1f" % best)
shutil.rmtree("/tmp/qvxedgar_archive_bench.py.d", ignore_errors=True)
print(" ".join(bests))
PY
)
peer_unflushed=${peer% *}
peer=${peer#* }
echo "Cadrel map and extract: ${ours} ms unflushed, ${ours_flushed} ms flushed once at the end;" \
     "Python line scanner with binascii: ${peer_unflushed} ms unflushed, ${peer} ms flushed at the end"
python3 -c "print('ratio: %.1fx unflushed, %.1fx flushed' % (float('$peer_unflushed') / float('$ours'), float('$peer') / float('$ours_flushed')))"
# The page of 1,000 rows against lxml.html with XPath (the same seven
# texts a row; best of five rounds of 20 reads).
peer_page=$(/usr/bin/python3 - /tmp/qvxedgar_page_bench.html <<'PY'
import sys, time
import lxml.html
page = open(sys.argv[1], "rb").read()
def run():
    doc = lxml.html.fromstring(page)
    rows = []
    for tr in doc.xpath('//table[@summary="Results"]/tr[td]'):
        td = tr.xpath("td")
        description = td[2].text_content()
        accession = description.split("Acc-no: ")[1].split("\xa0")[0]
        numbers = td[4].xpath("text()|*/text()")
        rows.append((td[0].text_content(), td[1].xpath("a/@href")[0], description, accession,
                     td[3].text_content(), numbers[0], numbers[1] if len(numbers) > 1 else ""))
    return rows
best = None
for _ in range(5):
    t = time.perf_counter()
    for _ in range(20):
        rows = run()
    e = (time.perf_counter() - t) / 20 * 1e6
    best = e if best is None else min(best, e)
assert len(rows) == 1000
print("%.1f" % best)
PY
)
echo "Cadrel page of 1,000 rows: ${ours_page} us; lxml.html XPath: ${peer_page} us"
python3 -c "print('ratio: %.1fx' % (float('$peer_page') / float('$ours_page')))"
