#!/usr/bin/env python3
"""Writes a library control file of an older or current format from its
table of offsets, for the library's tests.

usage: write_control_file.py VERSION OUT PASSWORD_HEX KEY_HEX [CIK SC RO]

PASSWORD_HEX is the encoded password (empty: none), KEY_HEX the 32 encoded
key bytes; both are laid out where the format keeps them.
"""
import sys

version = int(sys.argv[1])
out = sys.argv[2]
password = bytes.fromhex(sys.argv[3])
key = bytes.fromhex(sys.argv[4])
libraries = [int(v) for v in sys.argv[5:8]] if len(sys.argv) > 5 else [version] * 3

if version == 0:
    data = bytearray(104)
    data[0] = 104
elif version == 1:
    data = bytearray(168)
    data[0], data[1], data[2] = 168, 1, len(password)
    data[3:3 + len(password)] = password
    data[136:168] = key
elif version <= 5:
    data = bytearray(104)
    data[0], data[1], data[2] = 104, version, len(password)
    data[3:3 + len(password)] = password
    data[72:104] = key
else:
    data = bytearray(104)
    data[0], data[1] = 104, version
    data[2:5] = bytes(libraries)
    data[5] = len(password)
    data[6:6 + len(password)] = password
    data[72:104] = key
with open(out, "wb") as f:
    f.write(bytes(data))
