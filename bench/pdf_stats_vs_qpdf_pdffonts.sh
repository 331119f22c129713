#!/usr/bin/env bash
# Times "_GetPDFStats" over the PDF manuals under /usr/share/doc (or the
# files given) against what a script would otherwise run for the same
# figures: `qpdf --show-npages` and `pdffonts` on each file as processes.
# Ours is one CadrelBasic run of a script that asks for every file's
# statistics; the peers' time is the sum over their runs. Processor time
# (user and system, from wait4), the best of three runs each. The pages
# are checked against qpdf's count and the fonts set beside pdffonts' rows.
# Usage: bench/pdf_stats_vs_qpdf_pdffonts.sh [build folder] [FILE.pdf ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
program="$build/Applications/Console/CadrelBasic"
[ -x "$program" ] || { echo "build $program first (cmake --build $build --target CadrelBasic)" >&2; exit 1; }
command -v qpdf >/dev/null || { echo "qpdf is not installed" >&2; exit 1; }
command -v pdffonts >/dev/null || { echo "pdffonts (poppler-utils) is not installed" >&2; exit 1; }
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find /usr/share/doc -name '*.pdf' | sort)
fi
python3 - "$program" "${files[@]}" <<'PY'
import os, subprocess, sys, tempfile
program, files = sys.argv[1], sys.argv[2:]
RUNS = 3

def cpu(args):
    """The processor time of one run, and its standard output."""
    child = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = child.stdout.read()
    _, _, usage = os.wait4(child.pid, 0)
    return usage.ru_utime + usage.ru_stime, out

def best(args):
    runs = [cpu(args) for _ in range(RUNS)]
    return min(runs, key=lambda r: r[0])

def quoted(name):
    return name.replace("\\", "\\\\").replace('"', '\\"')

with tempfile.TemporaryDirectory() as folder:
    script = os.path.join(folder, "pdf_stats.cx")
    with open(script, "w") as f:
        f.write("int main() {\n  string s;\n")
        for name in files:
            f.write('  s = _GetPDFStats("%s");\n  ConsolePrint("%%s=====\\n", s);\n' % quoted(name))
        f.write("  return 0;\n}\n")
    env_home = os.environ.copy()
    for key, sub in (("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"), ("TMPDIR", "tmp")):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
        os.environ[key] = os.path.join(folder, sub)
    ours_time, out = best([program, script])
    # An empty script: the program's own start, taken off below for a per-file figure.
    empty = os.path.join(folder, "empty.cx")
    with open(empty, "w") as f:
        f.write("int main() {\n  return 0;\n}\n")
    start_time, _ = best([program, empty])

records = out.decode("utf-8", "replace").split("=====\n")
peers_time = 0.0
pages_same = fonts_same = failed = 0
worst = []
for name, record in zip(files, records):
    stats = dict(line.split(": ", 1) for line in record.replace("\r", "").splitlines() if ": " in line)
    t1, npages = best(["qpdf", "--show-npages", name])
    t2, fonts = best(["pdffonts", name])
    peers_time += t1 + t2
    if not stats:
        failed += 1
        continue
    if stats.get("Pages") == npages.decode().strip():
        pages_same += 1
    else:
        worst.append("%s: Pages %s, qpdf %s" % (name, stats.get("Pages"), npages.decode().strip()))
    rows = max(len(fonts.decode("utf-8", "replace").splitlines()) - 2, 0)
    if stats.get("Fonts") == str(rows):
        fonts_same += 1

print("files %d (no statistics: %d)" % (len(files), failed))
print("_GetPDFStats in one CadrelBasic run: %.3f s processor time (program start %.3f s)" % (ours_time, start_time))
print("qpdf --show-npages plus pdffonts, one process each per file: %.3f s" % peers_time)
print("ratio ours / peers: %.2f" % (ours_time / max(peers_time, 0.001)))
print("pages equal to qpdf's: %d of %d; fonts equal to pdffonts' rows: %d of %d"
      % (pages_same, len(files) - failed, fonts_same, len(files) - failed))
for line in worst[:10]:
    print("  " + line)
PY
