#!/usr/bin/env python3
"""Writes the compressed-project and XFDL fixtures with Python's zlib and
base64: a model of the chunk format that shares no code with the reader."""
import base64, struct, zlib

def model_text(n):
    out, i = [], 0
    while sum(map(len, out)) < n:
        out.append("<line n=\"%06d\">caf\xe9 &amp; %s</line>\r\n" % (i, "x" * (i % 37)))
        i += 1
    return "".join(out).encode("latin-1")[:n]

def eis(data, chunk=60000, level=6):
    out = b""
    for at in range(0, len(data), chunk):
        piece = data[at:at + chunk]
        packed = zlib.compress(piece, level)
        out += struct.pack(">II", len(packed), len(piece)) + packed
    return out

text = model_text(130001)
open("model.txt", "wb").write(text)
open("model.eis", "wb").write(eis(text))
# Another tool's chunking: one chunk of 200000 bytes at level 9.
open("foreign.eis", "wb").write(eis(text[:200000] + text[:70000], chunk=200000, level=9))

# XFDL: blocks of L, two unread bytes and a zlib stream, in 76-column Base64.
xfdl = model_text(9000)
blocks = b""
for at in range(0, len(xfdl), 4000):
    packed = zlib.compress(xfdl[at:at + 4000])
    blocks += struct.pack(">HH", len(packed), 0x1234) + packed
encoded = base64.encodebytes(blocks).decode("ascii").replace("\n", "\r\n")
open("form.xfd", "wb").write(b"application/vnd.xfdl; content-encoding=\"base64-gzip\"\r\n" + encoded.encode("ascii"))
open("form.xfdl.txt", "wb").write(xfdl)
