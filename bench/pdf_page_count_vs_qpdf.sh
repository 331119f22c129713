#!/usr/bin/env bash
# Times and measures the PDF reader's page count against qpdf --show-npages
# over the PDF manuals under /usr/share/doc (or the files given): for each
# file the processor time and peak memory of `pdf_peer pages` (load, page
# tree walk, page boxes) and of qpdf (the best of three runs each), their
# ratios, and at the end the files past twice qpdf's time or memory and the
# worst ratios, with the files at or below qpdf's time and the median ratio.
# Usage: bench/pdf_page_count_vs_qpdf.sh [build folder] [FILE.pdf ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
peer="$build/tools/pdf_peer/pdf_peer"
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target pdf_peer)" >&2; exit 1; }
command -v qpdf >/dev/null || { echo "qpdf is not installed" >&2; exit 1; }
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find /usr/share/doc -name '*.pdf' | sort)
fi
python3 - "$peer" "${files[@]}" <<'EOF'
import os, subprocess, sys, tempfile
peer, files = sys.argv[1], sys.argv[2:]
RUNS = 3
def run(args):
    # The processor time (user and system) of the best of a few runs, for
    # both tools alike, from the resource usage wait4 reports in microseconds
    # (elapsed time on a shared machine measures its load as much as the
    # program, and /usr/bin/time counts hundredths); the peak memory from
    # /usr/bin/time, which measures the program alone.
    best = None
    for _ in range(RUNS):
        with tempfile.TemporaryFile() as measured:
            child = subprocess.Popen(["/usr/bin/time", "-f", "%M"] + args, stdout=subprocess.PIPE, stderr=measured)
            out = child.stdout.read()
            _, _, usage = os.wait4(child.pid, 0)
            child.returncode = 0
            measured.seek(0)
            kb = int(measured.read().decode().strip().split("\n")[-1])
        seconds = usage.ru_utime + usage.ru_stime
        if best is None or seconds < best[0]:
            best = (seconds, kb, out)
    return best
rows = []
for f in files:
    ours_t, ours_m, out = run([peer, "pages", f])
    peer_t, peer_m, npages = run(["qpdf", "--show-npages", f])
    ours_pages = out.count(b"\npage ") + out.startswith(b"page ")
    rows.append((f, ours_t, ours_m, max(peer_t, 0.001), peer_m, ours_pages, npages.strip().decode()))
over = [r for r in rows if r[1] > 2 * r[3] or r[2] > 2 * r[4]]
print("files %d; past 2x qpdf's time or memory: %d" % (len(rows), len(over)))
ratios = sorted(r[1] / r[3] for r in rows)
print("at or below qpdf's time: %d; median time ratio %.2fx, worst %.2fx"
      % (sum(1 for x in ratios if x <= 1.0), ratios[len(ratios) // 2], ratios[-1]))
for f, ot, om, pt, pm, op, pp in sorted(rows, key=lambda r: -r[1] / r[3])[:10]:
    print("%-70s ours %.3f s %d KB, qpdf %.3f s %d KB (time %.1fx, memory %.1fx), pages %d / %s"
          % (f[-70:], ot, om, pt, pm, ot / pt, om / pm, op, pp))
EOF
