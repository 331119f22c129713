#!/usr/bin/env python3
"""Compares the files an MHT extraction wrote into a folder with the leaf
parts Python's email package reads from the same message.

Usage: mht_extraction_peer.py MESSAGE FOLDER
An attached message (message/rfc822) is one part written as sent.
Text is compared with its line ends normalised and trailing line ends
dropped (the extraction writes text with line ends of its own). A part
without a Content-Transfer-Encoding is decoded by the reader as sent and may
be written or not; every other leaf part must be among the files, and every
file must be one of the message's parts. Prints the differences; exit 0
when there are none, 1 otherwise."""
import email
import email.policy
import hashlib
import os
import sys


def norm(data):
    return data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").rstrip(b"\n")


def digest(data):
    return hashlib.sha1(norm(data)).hexdigest()


def main():
    message, folder = sys.argv[1], sys.argv[2]
    with open(message, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.compat32)
    needed, allowed = [], set()
    inside_attached = set()
    for part in msg.walk():
        if part.get_content_type() == "message/rfc822" and part.is_multipart():
            # The reader takes an attached message as one part, written as
            # sent; email reads on into its parts.
            for inner in part.get_payload():
                allowed.add(digest(inner.as_bytes()))
                for leaf in inner.walk():
                    inside_attached.add(id(leaf))
        if part.is_multipart():
            continue
        payload = part.get_payload(decode=True)
        if payload is None:
            payload = b""
        allowed.add(digest(payload))
        raw = part.get_payload()
        if isinstance(raw, str):
            allowed.add(digest(raw.encode("latin-1", "replace")))
        if part.get("Content-Transfer-Encoding") is not None and id(part) not in inside_attached:
            needed.append((part.get_filename() or part.get("Content-Location") or part.get_content_type(),
                           digest(payload)))
    written = {}
    for root, _, files in os.walk(folder):
        for name in files:
            if name == os.path.basename(message):
                continue
            with open(os.path.join(root, name), "rb") as f:
                written[digest(f.read())] = os.path.relpath(os.path.join(root, name), folder)
    problems = []
    for name, value in needed:
        if value not in written:
            problems.append("missing: %s" % name)
    for value, name in written.items():
        if value not in allowed:
            problems.append("extra: %s" % name)
    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
