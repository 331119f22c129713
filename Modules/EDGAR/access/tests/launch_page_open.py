"""Deciphers the fields of a filled launch page as the page itself does.

Usage: launch_page_open.py PAGE ACTION OUT
The key is the page's "automation-key"; the vector is ACTION followed by the
UTC time in seconds rounded down to half an hour, its first 16 characters,
filled up with zero bytes; the time now and half an hour before are tried,
and the first whose check word deciphers wins. OUT receives lines
"name=value" for check, ccc and password (python3-cryptography, AES-CBC).
Written for this project's tests.
"""
import re
import sys
import time

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


def field(page, name):
    found = re.search(name + r': "([0-9A-Fa-f]*)"', page)
    return found.group(1) if found else ""


def decipher(key, vector, hex_text):
    if not hex_text:
        return ""
    worker = Cipher(algorithms.AES(key), modes.CBC(vector)).decryptor()
    padded = worker.update(bytes.fromhex(hex_text)) + worker.finalize()
    unpadder = padding.PKCS7(128).unpadder()
    return (unpadder.update(padded) + unpadder.finalize()).decode("latin-1")


def main():
    page_path, action, out_path = sys.argv[1:4]
    page = open(page_path, encoding="latin-1").read()
    key = re.search(r'name="automation-key" content="([^"]*)"', page).group(1).encode()
    check_word = re.search(r'name="automation-check-word" content="([^"]*)"', page).group(1)
    now = int(time.time())
    lines = ["check=<none>"]
    for seconds in (now, now - 1800):
        vector = (action + str(seconds - seconds % 1800))[:16].encode().ljust(16, b"\0")
        try:
            check = decipher(key, vector, field(page, "check"))
        except ValueError:
            continue
        if check != check_word:
            continue
        lines = ["check=" + check,
                 "ccc=" + decipher(key, vector, field(page, "ccc")),
                 "password=" + decipher(key, vector, field(page, "password"))]
        break
    with open(out_path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
