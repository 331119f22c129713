#!/usr/bin/env bash
# Times one QSS monitor cycle over 10,000 finished filings (qvxedgar_qss_bench)
# against a Python struct reader of the same status files (the same reads:
# master header and slot flags, every pending and finished record with the
# user filter on the job path, the flagged active slots); prints both and
# the ratio.
# Usage: bench/qvxedgar_qss_vs_python.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_qss_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_qss_bench)" >&2; exit 1; }
ours=$("$bench" --benchmark_format=csv 2>/dev/null | awk -F, '/BM_QssCycle/ {print $4}')
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
/usr/bin/python3 Modules/EDGAR/access/tests/qss_stand_in.py write "$folder" running --finished 10000
peer=$(/usr/bin/python3 - "$folder" <<'PY'
import os, struct, sys, time
folder = sys.argv[1]
tag = b"alice WS1"
def records(name, size):
    kept = []
    with open(os.path.join(folder, name), "rb") as f:
        while True:
            r = f.read(size)
            if len(r) < size:
                break
            if tag in r[:260].split(b"\0", 1)[0]:
                kept.append(r)
    return kept
def cycle():
    with open(os.path.join(folder, "master.bin"), "rb") as f:
        data = f.read()
    version, p, fin, third, status, value = struct.unpack_from("<BiiiBi", data, 0)
    flags = bytearray(data[18:])
    pending = records("pending.bin", 536)
    finished = records("finished.bin", 1048)
    active = []
    with open(os.path.join(folder, "active.bin"), "rb") as f:
        for i, flag in enumerate(flags):
            if not flag:
                continue
            f.seek(i * 1048)
            r = f.read(1048)
            if len(r) < 1048:
                break
            if r[0] == 0 or tag not in r[:260].split(b"\0", 1)[0]:
                flags[i] = 0
                continue
            active.append(r)
    return len(finished)
best = None
for _ in range(5):
    start = time.perf_counter()
    for _ in range(20):
        cycle()
    t = (time.perf_counter() - start) / 20 * 1000
    best = t if best is None or t < best else best
print(f"{best:.3f}")
PY
)
echo "C++ cycle:    ${ours} ms"
echo "Python cycle: ${peer} ms"
/usr/bin/python3 -c "print(f'ratio: {float($peer)/float($ours):.1f}x')"
