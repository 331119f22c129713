#!/usr/bin/env python3
"""An independent model of the mailbox list file, written with struct.

  mail_list_model.py write VERSION LIST.dat ENTRIES.txt
      writes a list file of version 0, 1 or 2 (2 and 1 with the marker)
  mail_list_model.py read LIST.dat OUT.txt
      reads a version 2 list file (or a pending entry file): a first line
      "marker version rest" (rest: bytes after the last whole entry), then
      the entries

An entry is one line: form_type|file|date|status|accession|mode|cik|user|
deleted|retain|has_message (a version 0 or 1 file has no CIK and user).
"""
import struct
import sys

TEXTS = ["form_type", "file", "date", "status", "accession", "mode", "cik", "user"]
V2 = struct.Struct("<32s260s21s16s21s16s11s55siii")
V1 = struct.Struct("<32s512s21s32s32s43siii4x")
V0 = struct.Struct("<32s260s21s32s32s23sBBBx")
assert V2.size == 444 and V1.size == 688 and V0.size == 404


def text(value):
    return value.split(b"\0", 1)[0].decode("latin-1")


def pack(version, e):
    b = lambda k: e.get(k, "").encode("latin-1")
    flags = (e.get("deleted", 0), e.get("retain", 0), e.get("has_message", 0))
    if version == 2:
        return V2.pack(*[b(k) for k in TEXTS], *flags)
    if version == 1:
        return V1.pack(b("form_type"), b("file"), b("date"), b("status"), b("accession"), b("mode"), *flags)
    return V0.pack(b("form_type"), b("file"), b("date"), b("status"), b("accession"), b("mode"), *flags)


def unpack(data):
    out = []
    for at in range(0, len(data) - len(data) % V2.size, V2.size):
        fields = V2.unpack_from(data, at)
        e = {k: text(v) for k, v in zip(TEXTS, fields[:8])}
        e.update(deleted=fields[8], retain=fields[9], has_message=fields[10])
        out.append(e)
    return out


def main():
    command = sys.argv[1]
    if command == "write":
        version = int(sys.argv[2])
        entries = [dict(zip(TEXTS + ["deleted", "retain", "has_message"], line.rstrip("\n").split("|")))
                   for line in open(sys.argv[4], encoding="latin-1") if line.strip()]
        for e in entries:
            for k in ("deleted", "retain", "has_message"):
                e[k] = int(e[k])
        head = b"" if version == 0 else struct.pack("<II", 0x10101010, version)
        open(sys.argv[3], "wb").write(head + b"".join(pack(version, e) for e in entries))
    elif command == "read":
        data = open(sys.argv[2], "rb").read()
        marker, version = struct.unpack_from("<II", data)
        body = data[8:]
        with open(sys.argv[3], "w", encoding="latin-1") as out:
            out.write("%d %d %d\n" % (marker, version, len(body) % V2.size))
            for e in unpack(body):
                out.write("|".join([e[k] for k in TEXTS] + [str(e["deleted"]), str(e["retain"]),
                                                            str(e["has_message"])]) + "\n")
    else:
        sys.exit(2)


if __name__ == "__main__":
    main()
