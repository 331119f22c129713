#!/usr/bin/python3
"""A PDF without image zones converts with no display and loads no Qt library.

Usage: check_no_display.py PDF_TO_HTML FILE.pdf

Runs the converter with DISPLAY and WAYLAND_DISPLAY unset and the dynamic
loader listing every library it opens (LD_DEBUG=files); fails when a Qt
library was opened or the conversion failed, and checks that the HTML parses
with html5lib (skipped, 77, without it).
"""
import os
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    tool, pdf = sys.argv[1:]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["LD_DEBUG"] = "files"
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out.htm")
        done = subprocess.run([tool, pdf, out], env=env, capture_output=True, timeout=300)
        if done.returncode != 0:
            print("conversion failed:", done.stderr.decode(errors="replace")[-500:])
            return 1
        opened = [line for line in done.stderr.decode(errors="replace").splitlines() if "file=" in line]
        qt = sorted({line.split("file=")[1].split()[0] for line in opened if "libQt" in line or "qxcb" in line})
        if qt:
            print("Qt libraries opened:", ", ".join(qt))
            return 1
        try:
            import html5lib
        except ImportError:
            print("skipped: python3-html5lib missing")
            return 77
        parser = html5lib.HTMLParser(strict=False)
        parser.parse(open(out, "rb").read())
        print(f"{pdf}: no display, no Qt; {len(parser.errors)} html5lib parse errors")
        return 1 if parser.errors else 0


if __name__ == "__main__":
    sys.exit(main())
