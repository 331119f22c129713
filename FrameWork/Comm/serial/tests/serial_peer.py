#!/usr/bin/python3
"""A modem-like device for the serial script tests, on python3-serial.

Starts socat with two joined pseudo-terminals in --folder ("ours" for the
program under test, "theirs" for this peer), writes 1 into --port-file once
both exist, and answers every CR-terminated line: "AT" with "OK", "ATZ"
with "READY", "SIZE n" after a block of n bytes announced by "BLOCK n",
anything else with "ECHO " and the line; each answer ends with CR LF.
Ends when the --parent process does or on SIGTERM (the script test's end),
and takes socat with it.
"""
import argparse
import os
import signal
import subprocess
import sys
import time

import serial


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--parent", type=int, default=0)
    parser.add_argument("--folder", required=True)
    options = parser.parse_args()
    # A plain SIGTERM would end Python without its finally, leaving socat.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    ours = os.path.join(options.folder, "ours")
    theirs = os.path.join(options.folder, "theirs")
    socat = subprocess.Popen(["socat", f"pty,raw,echo=0,link={ours}", f"pty,raw,echo=0,link={theirs}"])
    try:
        for _ in range(500):
            if os.path.exists(ours) and os.path.exists(theirs):
                break
            time.sleep(0.02)
        device = serial.Serial(theirs, 9600, timeout=0.1)
        with open(options.port_file + ".part", "w") as out:
            out.write("1")
        os.rename(options.port_file + ".part", options.port_file)
        line = b""
        block = 0
        received = 0
        while True:
            if options.parent:
                try:
                    os.kill(options.parent, 0)
                except OSError:
                    break
            data = device.read(4096)
            for byte in data:
                if block:
                    received += 1
                    if received == block:
                        device.write(f"SIZE {received}\r\n".encode())
                        block = received = 0
                    continue
                if byte == 13:
                    text = line.decode("latin-1")
                    line = b""
                    if text == "AT":
                        device.write(b"OK\r\n")
                    elif text == "ATZ":
                        device.write(b"READY\r\n")
                    elif text.startswith("BLOCK "):
                        block = int(text[6:])
                    else:
                        device.write(b"ECHO " + text.encode("latin-1") + b"\r\n")
                elif byte != 10:
                    line += bytes([byte])
    finally:
        socat.terminate()
        socat.wait()


if __name__ == "__main__":
    sys.exit(main())
