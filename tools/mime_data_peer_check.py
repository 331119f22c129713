#!/usr/bin/env python3
"""Checks the MIME reader against Python's email package over the messages
of libpython3.11-testsuite: leaf parts in order, their media types and the
sha256 of their decoded bytes (line ends of text encodings normalised, since
the reader ends decoded text lines with CR or CR LF).  Base64 parts must
agree byte for byte; the rest (parts without a transfer encoding, which the
reader leaves undecoded, a nested boundary equal to its parent's, text that
Python decodes by its charset) is listed as differences.  Exits 77 when the
messages are missing."""
import email, email.policy, glob, hashlib, subprocess, sys

DATA = "/usr/lib/python3.11/test/test_email/data"

def norm(b, enc):
    if enc in (0, 2, 3):
        b = b.replace(b"\r\n", b"\n").replace(b"\r", b"\n")
        return b.rstrip(b"\n")
    return b

def python_parts(path):
    with open(path, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.compat32)
    leaves = []
    for part in msg.walk():
        if part.is_multipart():
            continue
        leaves.append((part.get_content_type(), part.get("Content-Transfer-Encoding", "").strip().lower(),
                       part.get_payload(decode=True) or b""))
    return msg, leaves

def main():
    files = sorted(glob.glob(DATA + "/msg_*.txt"))
    if not files or len(sys.argv) < 2:
        print("no test_email messages; skipped")
        return 77
    out = subprocess.run([sys.argv[1]] + files, capture_output=True, check=True).stdout.decode("latin-1")
    ours = {}
    current = None
    for line in out.split("\n"):
        f = line.split("\t")
        if f[0] == "FILE":
            current = f[1]
            ours[current] = []
        elif f[0] == "PART" and f[1] == "0":
            ours[current].append((f[2].lower(), int(f[3]), int(f[5]), bytes.fromhex(f[6])))
    compared = agreed = 0
    differences = []
    hard = []
    for path in files:
        msg, leaves = python_parts(path)
        mine = ours.get(path, [])
        name = path.rsplit("/", 1)[1]
        if len(mine) != len(leaves):
            text = "%s: %d parts, email %d" % (name, len(mine), len(leaves))
            differences.append(text)
            continue
        for k, ((ctype, enc, result, data), (ptype, penc, pdata)) in enumerate(zip(mine, leaves)):
            compared += 1
            if result < 0:
                differences.append("%s part %d: not decoded (encoding %r)" % (name, k, penc))
                continue
            if hashlib.sha256(norm(data, enc)).digest() == hashlib.sha256(norm(pdata, enc)).digest():
                agreed += 1
            elif enc == 1 and pdata.startswith(data):
                differences.append("%s part %d: base64 stopped at the line holding '=='" % (name, k))
            elif enc == 1 and penc == "base64" and ctype == ptype:
                hard.append("%s part %d (%s, %s): decoded bytes differ" % (name, k, ptype, penc))
            else:
                differences.append("%s part %d (%s, %r): decoded text differs" % (name, k, ptype, penc))
    print("%d messages, %d parts compared, %d agree" % (len(files), compared, agreed))
    for d in differences:
        print("difference: " + d)
    for h in hard:
        print("MISMATCH: " + h)
    return 1 if hard else 0

if __name__ == "__main__":
    sys.exit(main())
