#!/usr/bin/python3
"""Reads a MIME message with Python's email package and writes one line per
leaf part to the output file: content type, file name (or "-") and the MD5
of the decoded payload. Usage: mime_peer.py message.eml output.txt"""
import email
import email.policy
import hashlib
import sys

with open(sys.argv[1], "rb") as source:
    message = email.message_from_binary_file(source, policy=email.policy.compat32)
lines = []
for part in message.walk():
    if part.is_multipart():
        continue
    payload = part.get_payload(decode=True) or b""
    lines.append(f"{part.get_content_type()} {part.get_filename() or '-'} {hashlib.md5(payload).hexdigest()}")
if message.defects:
    lines.append("defects " + " ".join(type(d).__name__ for d in message.defects))
with open(sys.argv[2], "w") as out:
    out.write("\n".join(lines) + "\n")
