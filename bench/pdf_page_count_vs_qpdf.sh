#!/usr/bin/env bash
# Times and measures the PDF reader's page count against qpdf --show-npages
# over the PDF manuals under /usr/share/doc (or the files given): for each
# file the elapsed time and peak memory of `pdf_peer pages` (load, page
# tree walk, page boxes) and of qpdf (the best of three runs each), their
# ratios, and at the end the files past twice qpdf's time or memory and the
# worst ratios.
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
import subprocess, sys
peer, files = sys.argv[1], sys.argv[2:]
RUNS = 3
def run(args):
    # The best of a few runs, for both tools alike: one run on a shared
    # machine measures the machine's load as much as the program.
    best = None
    for _ in range(RUNS):
        r = subprocess.run(["/usr/bin/time", "-f", "%e %M"] + args, capture_output=True)
        seconds, kb = r.stderr.decode().strip().split("\n")[-1].split()
        if best is None or float(seconds) < best[0]:
            best = (float(seconds), int(kb), r.stdout)
    return best
rows = []
for f in files:
    ours_t, ours_m, out = run([peer, "pages", f])
    peer_t, peer_m, npages = run(["qpdf", "--show-npages", f])
    ours_pages = out.count(b"\npage ") + out.startswith(b"page ")
    rows.append((f, ours_t, ours_m, max(peer_t, 0.01), peer_m, ours_pages, npages.strip().decode()))
over = [r for r in rows if r[1] > 2 * r[3] or r[2] > 2 * r[4]]
print("files %d; past 2x qpdf's time or memory: %d" % (len(rows), len(over)))
for f, ot, om, pt, pm, op, pp in sorted(rows, key=lambda r: -r[1] / r[3])[:10]:
    print("%-70s ours %.2f s %d KB, qpdf %.2f s %d KB (time %.1fx, memory %.1fx), pages %d / %s"
          % (f[-70:], ot, om, pt, pm, ot / pt, om / pm, op, pp))
EOF
