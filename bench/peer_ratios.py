#!/usr/bin/env python3
"""Every peer comparison of the file, crypto, text and data-sheet code in one
run, each of ours beside its peer on the same input, as one table of times
and ratios (ours / peer: below 1 ours is faster).

  zlib file compression       archive_bench            zlib-flate (qpdf)
  ZIP extraction              archive_bench            unzip -p
  LZW                         archive_bench            Pillow's GIF writer and reader
  10,000 file-type detections file_type_bench          file --mime-type
  MD5, AES, RC4               crypto_bench             OpenSSL EVP (in the same program)
  ReadLine over 200 MB        file_read_line_bench     Python's for line in open(f, 'rb')
  the format engine           file_read_line_bench     snprintf (in the same program)
  data-sheet XML export/import data_sheet_bench        xml.etree tostring/fromstring
  ZipWrite, ZipExtractToFolder CadrelBasic scripts     zip -r, unzip

Usage: bench/peer_ratios.py [--build build-bench] [--only WORD]
Build the benchmarks first (cmake --build build-bench). Every time is the
best of three runs.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

RUNS = 3
# The Debian peers (Pillow) are installed for the system's Python.
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable


def gbench(binary, pattern, env=None):
    """Best real time in ms of each benchmark matching pattern."""
    out = subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_repetitions=%d" % RUNS,
                          "--benchmark_format=json"], env={**os.environ, **(env or {})},
                         capture_output=True, text=True, check=True).stdout
    best = {}
    for run in json.loads(out)["benchmarks"]:
        if run.get("run_type") != "iteration":
            continue
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
        name = run["run_name"]
        best[name] = min(best.get(name, float("inf")), run["real_time"] * scale)
    return best


def timed(command, cwd=None, before=None):
    """Best wall time in ms of a shell command (its output dropped)."""
    best = float("inf")
    for _ in range(RUNS):
        if before:
            before()
        start = time.perf_counter()
        subprocess.run(command, shell=True, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
        best = min(best, (time.perf_counter() - start) * 1000)
    return best


def python_times(program, *args):
    """Runs a Python program that prints its own times in ms, one per line."""
    out = subprocess.run([PYTHON, "-c", program, *args], capture_output=True, text=True, check=True).stdout
    return [float(x) for x in out.split()]


BEST_OF = """
import time
def best(f, n=%d):
    b = None
    for _ in range(n):
        s = time.perf_counter(); f(); t = (time.perf_counter() - s) * 1000
        b = t if b is None or t < b else b
    return b
""" % RUNS


class table:
    def __init__(self):
        self.rows = []

    def add(self, what, ours, peer_name, peer):
        self.rows.append((what, ours, peer_name, peer))
        print("  %-34s %12s   %-32s %12s   %5.2f" % (what, shown(ours), peer_name, shown(peer), ours / peer),
              flush=True)

    def markdown(self):
        lines = ["| what | ours | peer | peer's time | ours / peer |", "|---|---:|---|---:|---:|"]
        for what, ours, peer_name, peer in self.rows:
            lines.append("| %s | %s | %s | %s | %.2f |" % (what, shown(ours), peer_name, shown(peer), ours / peer))
        return "\n".join(lines)


def shown(ms):
    """A time in ms as text, in ns or us when it is that small."""
    if ms < 0.01:
        return "%.0f ns" % (ms * 1e6)
    if ms < 10:
        return "%.3g ms" % ms
    return "%.1f ms" % ms


def archive(t, build, tmp):
    got = gbench(build + "/bench/archive_bench", "Zlib|ZipExtract|Lzw", {"TMPDIR": tmp})
    big = os.path.join(tmp, "archive_bench_100mb.txt")
    t.add("zlib compress 100 MB (level 6)", got["ZlibFileCompress/iterations:3"], "zlib-flate -compress=6",
          timed("zlib-flate -compress=6 < '%s' > '%s.zf'" % (big, big)))
    t.add("zlib uncompress 100 MB", got["ZlibFileUncompress/iterations:3"], "zlib-flate -uncompress",
          timed("zlib-flate -uncompress < '%s.z' > '%s.zfback'" % (big, big)))
    # Ours writes its output through the save routine, which flushes it to
    # the disk before it takes the file's name; the peer with the same flush:
    t.add("zlib uncompress 100 MB", got["ZlibFileUncompress/iterations:3"], "zlib-flate -uncompress; sync",
          timed("zlib-flate -uncompress < '%s.z' > '%s.zfback' && sync '%s.zfback'" % (big, big, big)))
    t.add("ZIP extract 2,000 entries", got["ZipExtractAll/iterations:3"], "unzip -p",
          timed("unzip -p '%s' > /dev/null" % os.path.join(tmp, "archive_bench_files.zip")))
    save, load = python_times(BEST_OF + """
import io, sys
from PIL import Image
im = Image.frombytes('P', (2048, 2048), open(sys.argv[1], 'rb').read())
im.putpalette(bytes(range(256)) * 3)
def save():
    global gif
    b = io.BytesIO(); im.save(b, 'GIF'); gif = b.getvalue()
t1 = best(save)
t2 = best(lambda: Image.open(io.BytesIO(gif)).load())
print(t1); print(t2)""", os.path.join(tmp, "lzw_bench_indices.bin"))
    t.add("LZW compress 4 MB of indices", got["LzwCompress"], "Pillow GIF save", save)
    t.add("LZW decompress 4 MB of indices", got["LzwDecompress"], "Pillow GIF load", load)


def file_types(t, build, tmp):
    got = gbench(build + "/bench/file_type_bench", "BM_TenThousandDetections", {"TMPDIR": tmp})
    folder = os.path.join(tmp, "file_type_bench_files")
    t.add("10,000 file-type detections", got["BM_TenThousandDetections"], "file --mime-type",
          timed("for round in 1 2 3 4 5 6 7 8 9 10; do find '%s' -type f -print0 | xargs -0 file --mime-type; done"
                % folder))


def crypto(t, build, tmp):
    got = gbench(build + "/bench/crypto_bench", "Md5|Aes|Rc4")
    t.add("MD5", got["Md5Ours"], "OpenSSL EVP_Digest md5", got["Md5OpenSsl"])
    for mode, name in ((1, "ECB"), (2, "CBC"), (3, "CFB1")):
        ours, theirs = "AesOurs/%d" % mode, "AesOpenSsl/%d" % mode
        if ours in got and theirs in got:
            t.add("AES-128 " + name, got[ours], "OpenSSL EVP aes-128-" + name.lower(), got[theirs])
    if "Rc4OpenSsl" in got:
        t.add("RC4", got["Rc4Ours"], "OpenSSL EVP rc4 (legacy)", got["Rc4OpenSsl"])


def read_line(t, build, tmp):
    name = os.path.join(tmp, "read_line_200mb.txt")
    if not os.path.exists(name):
        with open(name, "wb") as f:
            for i in range(4_000_000):
                f.write(b"line %08d of the file, words to fill fifty bytes\n" % i)
    got = gbench(build + "/bench/file_read_line_bench", "BM_read_line_file|BM_format_engine|BM_snprintf",
                 {"READ_LINE_BENCH_FILE": name})
    (python,) = python_times(BEST_OF + """
import sys
def read():
    for line in open(sys.argv[1], 'rb'):
        pass
print(best(read))""", name)
    t.add("ReadLine, 4 million lines", got["BM_read_line_file"], "Python for line in open(f, 'rb')", python)
    t.add("format engine, 3 conversions", got["BM_format_engine"], "snprintf", got["BM_snprintf"])


def data_sheet(t, build, tmp):
    got = gbench(build + "/bench/data_sheet_bench", "BM_XmlExport$|BM_XmlImport$")
    export, parse = python_times(BEST_OF + """
import xml.etree.ElementTree as E
rows = [[('say "hi", %d' % r) if c == 3 else 'cell%d' % (r * 10 + c) for c in range(10)] for r in range(100000)]
def export():
    global text
    s = E.Element('s', cols='10', rows='100000')
    for r, row in enumerate(rows):
        line = E.SubElement(s, 'r', p=str(r))
        for c, v in enumerate(row):
            E.SubElement(line, 'c', p=str(c)).text = v
    text = E.tostring(s)
t1 = best(export)
t2 = best(lambda: E.fromstring(text))
print(t1); print(t2)""")
    t.add("data-sheet XML export, 1M cells", got["BM_XmlExport"], "xml.etree build + tostring", export)
    t.add("data-sheet XML import, 1M cells", got["BM_XmlImport"], "xml.etree fromstring", parse)


def zip_scripts(t, build, tmp):
    program = os.path.join(build, "Applications/Console/CadrelBasic")
    files = os.path.join(tmp, "zip_files")
    if not os.path.isdir(files):
        os.makedirs(os.path.join(files, "files"))
        for i in range(10000):
            with open(os.path.join(files, "files", "f%05d.txt" % i), "w") as f:
                f.write(("small file %d " % i) * 20)
    script = os.path.join(tmp, "zip_bench.cx")

    def run(text, before=None):
        with open(script, "w") as f:
            f.write(text)
        return timed("'%s' '%s'" % (program, script), before=before)

    ours_zip, peer_zip = os.path.join(tmp, "ours.zip"), os.path.join(tmp, "peer.zip")
    remove = lambda *names: lambda: [os.remove(n) for n in names if os.path.exists(n)]
    ours = run('int main() { handle z; int i; z = ZipCreate(); for (i = 0; i < 10000; i++) { '
               'ZipAddFile(z, "%s/files/f" + FormatString("%%05d", i) + ".txt", "files"); } '
               'ZipWrite(z, "%s"); return 0; }' % (files, ours_zip), before=remove(ours_zip))
    peer = timed("zip -qr6 '%s' files" % peer_zip, cwd=files, before=remove(peer_zip))
    t.add("ZipWrite 10,000 files (script)", ours, "zip -r -6", peer)
    out_ours, out_peer = os.path.join(tmp, "out_ours"), os.path.join(tmp, "out_peer")
    clear = lambda folder: lambda: shutil.rmtree(folder, ignore_errors=True)
    ours = run('int main() { ZipExtractToFolder("%s", "%s"); return 0; }' % (peer_zip, out_ours), before=clear(out_ours))
    peer = timed("unzip -q '%s' -d '%s'" % (peer_zip, out_peer), before=clear(out_peer))
    t.add("ZipExtractToFolder 10,000 files", ours, "unzip", peer)
    # Each extracted file is saved whole, flushed before it takes its name;
    # the peer with one flush of everything it wrote:
    peer = timed("unzip -q '%s' -d '%s' && sync -f '%s'" % (peer_zip, out_peer, out_peer), before=clear(out_peer))
    t.add("ZipExtractToFolder 10,000 files", ours, "unzip; sync -f", peer)
    empty = run("int main() { return 0; }")
    print("  (CadrelBasic start-up and an empty script: %.1f ms, inside the script times)" % empty)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-bench")
    parser.add_argument("--only", default="")
    parser.add_argument("--keep", action="store_true", help="keep the generated data for the next run")
    args = parser.parse_args()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    build = os.path.abspath(args.build)
    tmp = os.path.join(tempfile.gettempdir(), "cadrel_peer_ratios")
    os.makedirs(tmp, exist_ok=True)
    t = table()
    print("  %-34s %12s   %-32s %12s   %5s" % ("what", "ours", "peer", "peer", "ratio"))
    for part in (archive, file_types, crypto, read_line, data_sheet, zip_scripts):
        if args.only in part.__name__:
            part(t, build, tmp)
    print()
    print(t.markdown())
    if not args.keep:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
