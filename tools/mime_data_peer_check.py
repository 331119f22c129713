#!/usr/bin/env python3
"""Checks the MIME reader against Python's email package, byte for byte.

  mime_data_peer_check.py MIME_DATA_PEER [--generated N] [--data DIR]

Messages: the test_email messages (tests/data/test_email, copied from
libpython3.11-testsuite, or DIR) and N messages generated here (default
3000) from a seeded random mix: LF and CR LF line ends, quoted-printable
with soft breaks, 7bit, 8bit, base64 and parts without a transfer encoding,
bodies that begin with empty lines or end without a line break, nested
multiparts and attached messages (message/rfc822).

For every message the leaf parts are taken in order (an attached message
is a leaf: the reader gives it whole) and compared with email's
get_payload(decode=True), exactly. An attached message must open as a
message: its decoded bytes, read again by email, give the same leaves as
email's own reading of it. Every difference must match a row of KNOWN
(message glob, part, reason with the rule that asks for it); any other one
fails the check. Exits 77 when the test messages are missing.
"""
import argparse
import base64
import email
import email.policy
import fnmatch
import glob
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "tests", "data", "test_email")

# Known differences: (message glob, part index or "*", reason).
KNOWN = [
    ("msg_15.txt", "*",
     "a nested boundary equal to its parent's: the reader takes the first closing boundary line for the "
     "nested part's, email for the parent's (the reader's boundary rule: a boundary line of the boundary "
     "in force)"),
    ("msg_16.txt", "*",
     "base64 decoding stops after the first line holding \"==\" (the reader's base64 rule); email reads on"),
    ("msg_17.txt msg_31.txt", "*",
     "no line of the body is a boundary line of the header's boundary (msg_31: BOUNDARY_ against lines of "
     "--BOUNDARY): the reader's mapping ends with no part, email keeps the whole body as one"),
    ("msg_19.txt msg_35.txt", "*",
     "a first line without a colon (msg_19: the body with no header; msg_35: no empty line after the "
     "header): the reader skips header lines that do not split into name and value, email begins the body "
     "there"),
    ("msg_33.txt", "*",
     "the boundary is given only as an RFC 2231 parameter (boundary*=): the reader reads the boundary "
     "parameter, which is absent"),
    ("msg_37.txt", "*",
     "boundary lines one after the other: the reader makes a part of no header and no body at each, "
     "email passes over them"),
    ("msg_38.txt msg_39.txt", "*",
     "an enclosing part's boundary line inside a nested part (which MIME forbids): email ends the nested "
     "part there, the reader takes only the current boundary's lines as boundaries"),
    ("msg_40.txt", "*",
     "a text/html part whose Content-Type has a boundary parameter: the reader makes every part with a "
     "boundary a container, email only multipart types"),
    ("msg_36.txt msg_43.txt", "*",
     "message/external-body and message/delivery-status: email reads their bodies as header blocks, the "
     "reader gives the body's bytes"),
]


def python_leaves(msg, top=True):
    """The leaf parts in order; an attached message (the message itself too,
    when its type says so) is a leaf."""
    if msg.get_content_type() == "message/rfc822":
        return [msg]
    if msg.is_multipart():
        out = []
        for part in msg.get_payload():
            out += python_leaves(part, False)
        return out
    return [msg]


def leaf_signature(msg):
    return [(p.get_content_type(), p.get_payload(decode=True) or b"") for p in python_leaves(msg)]


def ours(driver, files):
    result = {}
    with tempfile.NamedTemporaryFile("w", delete=False) as listing:
        listing.write("\n".join(files))
    chunks = [files[k:k + 400] for k in range(0, len(files), 400)]
    for chunk in chunks:
        out = subprocess.run([driver] + chunk, capture_output=True, check=True).stdout.decode("latin-1")
        current = None
        for line in out.split("\n"):
            f = line.split("\t")
            if f[0] == "FILE":
                current = f[1]
                result[current] = []
            elif f[0] == "PART" and f[1] == "0":
                result[current].append((f[2].lower(), int(f[3]), int(f[5]), bytes.fromhex(f[6])))
    os.unlink(listing.name)
    return result


def known(name, part):
    for patterns, which, reason in KNOWN:
        if any(fnmatch.fnmatch(name, p) for p in patterns.split()) and (which == "*" or which == part):
            return reason
    return None


# ---- Generated messages ----

WORDS = ["alpha", "beta", "gamma", "caf\u00e9", "na\u00efve", "x=y", "tab\there", "end.", "--dash", "  indent"]


def text_lines(rng):
    lines = [" ".join(rng.choice(WORDS) for _ in range(rng.randint(0, 12))) for _ in range(rng.randint(0, 6))]
    if rng.random() < 0.3:
        lines = [""] * rng.randint(1, 2) + lines
    if rng.random() < 0.2:
        lines.append("")
    return lines


def qp_encode(text):
    out = []
    for line in text.split("\n"):
        encoded = "".join(c if 32 <= ord(c) < 127 and c != "=" else "".join("=%02X" % b for b in c.encode("utf-8"))
                          for c in line)
        if encoded.endswith(" ") or encoded.endswith("\t"):
            encoded = encoded[:-1] + "=%02X" % ord(encoded[-1])
        while len(encoded) > 70:
            cut = 70
            while encoded[cut - 1] == "=" or encoded[cut - 2] == "=":
                cut -= 1
            out.append(encoded[:cut] + "=")
            encoded = encoded[cut:]
        out.append(encoded)
    return out


def leaf(rng, eol):
    kind = rng.choice(["7bit", "8bit", "qp", "base64", "none"])
    lines = text_lines(rng)
    text = "\n".join(lines)
    if rng.random() < 0.5 and lines:
        text += "\n"
    header = ["Content-Type: text/plain; charset=utf-8"]
    if kind == "qp":
        header.append("Content-Transfer-Encoding: quoted-printable")
        body = qp_encode(text)
    elif kind == "base64":
        header.append("Content-Transfer-Encoding: base64")
        body = base64.encodebytes(text.encode("utf-8")).decode("ascii").rstrip("\n").split("\n")
    else:
        if kind != "none":
            header.append("Content-Transfer-Encoding: " + kind)
        if kind == "7bit":
            text = text.encode("ascii", "replace").decode("ascii")
        body = text.split("\n")
    return eol.join(header) + eol + eol + eol.join(body)


def multipart(rng, eol, depth, counter):
    counter[0] += 1
    boundary = "==b%d_%d==" % (depth, counter[0])
    parts = []
    for _ in range(rng.randint(1, 3)):
        r = rng.random()
        if depth < 2 and r < 0.2:
            parts.append(multipart(rng, eol, depth + 1, counter))
        elif depth < 2 and r < 0.3:
            inner = message(rng, eol, depth + 1, counter)
            parts.append("Content-Type: message/rfc822" + eol + eol + inner)
        else:
            parts.append(leaf(rng, eol))
    body = ("Content-Type: multipart/mixed; boundary=\"%s\"" % boundary) + eol + eol
    body += "preamble" + eol
    for p in parts:
        body += "--" + boundary + eol + p + eol
    body += "--" + boundary + "--" + eol
    return body


def message(rng, eol, depth, counter):
    head = "From: a@example.com" + eol + "Subject: generated" + eol + "MIME-Version: 1.0" + eol
    if rng.random() < 0.3:
        return head + leaf(rng, eol)
    return head + multipart(rng, eol, depth, counter)


def generate(folder, count):
    rng = random.Random(108)
    paths = []
    for n in range(count):
        eol = "\r\n" if n % 2 else "\n"
        path = os.path.join(folder, "gen_%04d.eml" % n)
        with open(path, "wb") as f:
            f.write(message(rng, eol, 0, [0]).encode("utf-8"))
        paths.append(path)
    return paths


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("driver")
    parser.add_argument("--generated", type=int, default=3000)
    parser.add_argument("--data", default=DATA)
    args = parser.parse_args()
    files = sorted(glob.glob(os.path.join(args.data, "msg_*.txt")))
    if not files:
        print("no test_email messages; skipped")
        return 77
    with tempfile.TemporaryDirectory() as folder:
        generated = generate(folder, args.generated)
        mine_all = ours(args.driver, files + generated)
        results = {}
        for label, group in (("test_email", files), ("generated", generated)):
            agree = 0
            listed = []
            failures = []
            for path in group:
                name = os.path.basename(path)
                # From the bytes: message_from_binary_file would read them
                # through universal newlines and turn CR LF into LF.
                with open(path, "rb") as f:
                    msg = email.message_from_bytes(f.read(), policy=email.policy.compat32)
                leaves = python_leaves(msg)
                mine = mine_all.get(path, [])
                problems = []
                if len(mine) != len(leaves):
                    problems.append(("*", "%d parts, email %d" % (len(mine), len(leaves))))
                else:
                    for k, ((ctype, enc, result, data), part) in enumerate(zip(mine, leaves)):
                        if part.get_content_type() == "message/rfc822":
                            inner = part.get_payload(0)
                            opened = email.message_from_bytes(data, policy=email.policy.compat32)
                            if result < 0 or leaf_signature(opened) != leaf_signature(inner):
                                problems.append((k, "the attached message does not open as email's (%d)" % result))
                            continue
                        expected = part.get_payload(decode=True) or b""
                        if result < 0:
                            problems.append((k, "not decoded (0x%08X)" % (result & 0xFFFFFFFF)))
                        elif data != expected:
                            problems.append((k, "bytes differ (%s, encoding %d): ours %r, email %r" %
                                             (ctype, enc, data[:60], expected[:60])))
                if not problems:
                    agree += 1
                    continue
                for part, text in problems:
                    reason = known(name, part)
                    (listed if reason else failures).append("%s part %s: %s%s" %
                                                            (name, part, text, " -- " + reason if reason else ""))
            results[label] = (len(group), agree, listed, failures)
    status = 0
    for label, (total, agree, listed, failures) in results.items():
        print("%s: %d messages, %d agree byte for byte" % (label, total, agree))
        for line in listed:
            print("  known: " + line)
        for line in failures[:40]:
            print("  DIFFERENCE: " + line)
        if failures:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
