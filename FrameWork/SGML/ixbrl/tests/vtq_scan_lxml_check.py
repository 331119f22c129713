#!/usr/bin/env python3
"""The codes the finder reports for each fixture, forwards and backwards,
against a scan of the same files with lxml: ids that begin "vtq_" and the
ids of "Set" fields named "vtq", with their lines and kinds, in document
order."""
import pathlib
import re
import subprocess
import sys

try:
    import lxml.html
    import lxml.etree
except ImportError:
    print("python3-lxml is missing")
    sys.exit(77)

FIELD = re.compile(r"^\s*Field:\s*([^;]*)(;.*)?$", re.S)


def field_params(text):
    m = FIELD.match(text)
    if not m:
        return None, {}
    params = {}
    for part in (m.group(2) or "").split(";")[1:]:
        if ":" in part:
            key, value = part.split(":", 1)
            params[key.strip().lower()] = value.strip()
    return m.group(1).strip(), params


def kind_of(text):
    digits = text[4:6]
    return int(digits, 16) if re.fullmatch(r"[0-9A-Fa-f]{2}", digits) else 0


def lxml_scan(path):
    data = path.read_bytes()
    parser = lxml.html.HTMLParser(remove_comments=False)
    if data.lstrip().startswith(b"<?xml"):
        root = lxml.etree.fromstring(data)
    else:
        root = lxml.html.fromstring(data, parser=parser).getroottree().getroot()
    found = []
    for node in root.iter():
        if isinstance(node, lxml.etree._Comment):
            name, params = field_params(node.text or "")
            if name != "Set" or params.get("name", "").lower() != "vtq":
                continue
            text = params.get("id", "")
        elif isinstance(node.tag, str):
            text = node.get("id", "")
        else:
            continue
        if text.startswith("vtq_"):
            found.append((node.sourceline, kind_of(text), text))
    return found


def driver_scan(driver, path, backward):
    args = [driver, str(path)] + (["--backward"] if backward else [])
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    rows = []
    for line in out.splitlines():
        number, kind, text = line.split("\t", 2)
        rows.append((int(number), int(kind), text))
    return rows


def main():
    driver = sys.argv[1]
    folder = pathlib.Path(sys.argv[2])
    failures = 0
    for path in sorted(folder.glob("*.htm")):
        expected = lxml_scan(path)
        forward = driver_scan(driver, path, False)
        backward = driver_scan(driver, path, True)
        if forward != expected:
            failures += 1
            print(f"{path.name}: forward scan differs\n  lxml   {expected}\n  finder {forward}")
        if backward != list(reversed(expected)):
            failures += 1
            print(f"{path.name}: backward scan differs\n  lxml   {list(reversed(expected))}\n  finder {backward}")
        print(f"{path.name}: {len(expected)} codes")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
