#!/usr/bin/python3
"""The packet frame as an independent model (struct and zlib): writes the
frames of the listed packets, one after another, into the output file.
Usage: packet_model.py OUTPUT; each packet is type, flags, payload seed and
size, as the test lists them in PACKETS below."""
import struct
import sys
import zlib

# type, compress, encrypt mark, payload size; payload byte i is (i * 7 + type) % 251
PACKETS = [(7, False, False, 100), (7, True, False, 100), (9, False, True, 40), (1, False, False, 5),
           (300, True, True, 3000), (2, False, False, 0)]


def payload(kind, size):
    return bytes((i * 7 + kind) % 251 for i in range(size))


def frame(kind, compress, encrypt, size):
    data = payload(kind, size)
    flags = (1 if compress else 0) | (2 if encrypt and size else 0)
    if compress and size:
        body = struct.pack("<I", size) + zlib.compress(data, 6)
    else:
        flags &= ~1
        body = data
    return struct.pack("<HIBH", 9, 9 + len(body), flags, kind) + body


with open(sys.argv[1], "wb") as out:
    for packet in PACKETS:
        out.write(frame(*packet))
