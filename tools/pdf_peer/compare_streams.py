#!/usr/bin/env python3
"""Compares the PDF reader with qpdf over PDF files.

For each file: the current cross-reference entries (pdf_peer xref against
qpdf --show-xref) and every stream that qpdf decodes (pdf_peer streams
against the data of qpdf --json with inline stream data, whose dictionary
loses its Filter when qpdf decoded the stream). Streams qpdf leaves encoded
(DCT images and the like) are not compared here.

Usage: compare_streams.py PDF_PEER FILE...
Exit code 0 when every file agrees, 1 otherwise (each difference printed),
77 when qpdf is missing.
"""
import base64
import hashlib
import json
import shutil
import subprocess
import sys


def ours(peer, path, mode):
    run = subprocess.run([peer, mode, path], capture_output=True)
    return run.returncode, run.stdout.decode("latin-1")


def qpdf_streams(path):
    run = subprocess.run(["qpdf", "--json=2", "--json-stream-data=inline", "--json-key=qpdf", path],
                         capture_output=True)
    if run.returncode not in (0, 3):
        return None
    objects = json.loads(run.stdout)["qpdf"][1]
    streams = {}
    for key, value in objects.items():
        if not key.startswith("obj:") or "stream" not in value:
            continue
        number, generation = key[4:].split()[:2]
        stream = value["stream"]
        if "/Filter" in stream["dict"] or "data" not in stream:
            continue
        data = base64.b64decode(stream["data"])
        streams[(int(number), int(generation))] = (len(data), hashlib.md5(data).hexdigest())
    return streams


def compare(peer, path):
    problems = []
    code, xref = ours(peer, path, "xref")
    if code != 0:
        return [f"{path}: does not load: {xref.strip()}"]
    peer_xref = subprocess.run(["qpdf", "--show-xref", path], capture_output=True).stdout.decode("latin-1")
    if xref != peer_xref:
        problems.append(f"{path}: cross-reference entries differ")
    expected = qpdf_streams(path)
    if expected is None:
        return problems + [f"{path}: qpdf cannot read it"]
    code, listing = ours(peer, path, "streams")
    got = {}
    for line in listing.splitlines():
        number, generation, result, size, digest = (line.split() + [""])[:5]
        got[(int(number), int(generation))] = (int(result, 16), int(size), digest)
    for key, (size, digest) in sorted(expected.items()):
        if key not in got:
            problems.append(f"{path}: object {key[0]} {key[1]}: no stream")
        elif got[key][0] != 0 or (got[key][1], got[key][2]) != (size, digest):
            problems.append(f"{path}: object {key[0]} {key[1]}: result 0x{got[key][0]:08X}, "
                            f"{got[key][1]} bytes, qpdf {size} bytes")
    return problems


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    if shutil.which("qpdf") is None:
        print("skipped: qpdf is missing")
        return 77
    problems = []
    for path in sys.argv[2:]:
        problems += compare(sys.argv[1], path)
    for problem in problems:
        print(problem)
    print(f"{len(sys.argv) - 2} files, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
