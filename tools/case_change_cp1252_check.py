#!/usr/bin/env python3
"""Checks the editing library's case mapping against Python's Windows-1252
round trip: for every byte that decodes and whose lower or upper case
encodes back to one byte, bytes.decode('cp1252').lower()/.upper().
encode('cp1252') must give what case_change (modes 2 and 3) gives. Bytes
whose case has no single-byte form (such as the German sharp s, which
upper-cases to "SS") must come back unchanged.

Usage: case_change_cp1252_check.py PEER_EXECUTABLE
"""
import subprocess
import sys


def expected(byte, fold):
    try:
        text = bytes([byte]).decode("cp1252")
    except UnicodeDecodeError:
        return byte
    try:
        out = fold(text).encode("cp1252")
    except UnicodeEncodeError:
        return byte
    return out[0] if len(out) == 1 else byte


def main():
    result = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True)
    failures = 0
    rows = 0
    for line in result.stdout.split("\n"):
        if not line:
            continue
        byte, lower, upper = (int(part, 16) for part in line.split())
        rows += 1
        for name, got, fold in (("lower", lower, str.lower), ("upper", upper, str.upper)):
            want = expected(byte, fold)
            if got != want:
                failures += 1
                print(f"byte 0x{byte:02x}: {name} gives 0x{got:02x}, Python 0x{want:02x}")
    if rows != 255:
        print(f"{rows} rows instead of 255")
        return 1
    print(f"{rows} bytes checked, {failures} differences")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
