#!/usr/bin/env python3
"""Checks the submission XML files a test wrote: each parses with lxml
(no recovery), every embedded document decodes with base64 to the bytes of
the file its "Full Name" comment names, and the element outline (one line
per element or comment-coded field, indented by depth, with leaf values)
equals the golden file of the same name. With --update the golden files
are written instead. Usage: check_family_xml.py [--update] XML_DIR GOLDEN_DIR"""
import base64
import os
import re
import sys

from lxml import etree

CONTENT = {"contents", "documentMimeBlock"}
FIELD = re.compile(r"^ Field: Pseudo-Tag; ID: (.*); Data: (.*) $")


def unquote(text):
    return re.sub(r"%([0-9A-F]{2})", lambda m: chr(int(m.group(1), 16)), text)


def outline(path):
    tree = etree.parse(path, etree.XMLParser(recover=False, remove_blank_text=False))
    lines, problems, full_name = [], [], [None]

    def walk(node, depth):
        for child in node:
            if isinstance(child, etree._Comment):
                m = FIELD.match(child.text or "")
                if not m:
                    lines.append("  " * depth + "<!--" + (child.text or "").strip() + "-->")
                    continue
                ident, data = m.group(1), unquote(m.group(2))
                if ident == "Full Name":
                    full_name[0] = data
                    data = os.path.basename(data)  # the folder differs per run
                lines.append("  " * depth + f"#{ident}={data}")
                continue
            name = child.prefix + ":" + etree.QName(child).localname if child.prefix else etree.QName(child).localname
            if etree.QName(child).localname in CONTENT:
                payload = "".join((child.text or "").split())
                data = base64.b64decode(payload, validate=True)
                with open(full_name[0], "rb") as f:
                    if f.read() != data:
                        problems.append(f"{path}: {name} does not decode to {full_name[0]}")
                lines.append("  " * depth + f"{name} <{len(data)} bytes>")
            elif len(child) == 0 and not any(isinstance(c, etree._Comment) for c in child):
                lines.append("  " * depth + f"{name}={child.text or ''}")
            else:
                lines.append("  " * depth + name)
                walk(child, depth + 1)

    root = tree.getroot()
    lines.append(root.prefix + ":" + etree.QName(root).localname if root.prefix else etree.QName(root).localname)
    walk(root, 1)
    return lines, problems


def main():
    args = sys.argv[1:]
    update = args and args[0] == "--update"
    if update:
        args = args[1:]
    if len(args) != 2:
        sys.exit(__doc__)
    xml_dir, golden_dir = args
    failures = []
    names = sorted(n for n in os.listdir(xml_dir) if n.endswith(".xml"))
    for name in names:
        lines, problems = outline(os.path.join(xml_dir, name))
        failures += problems
        golden = os.path.join(golden_dir, name[:-4] + ".txt")
        text = "\n".join(lines) + "\n"
        if update:
            with open(golden, "w", encoding="utf-8") as f:
                f.write(text)
            continue
        if not os.path.exists(golden):
            failures.append(f"{name}: no golden file {golden}")
            continue
        with open(golden, encoding="utf-8") as f:
            want = f.read()
        if want != text:
            got, exp = text.splitlines(), want.splitlines()
            at = next((i for i in range(min(len(got), len(exp))) if got[i] != exp[i]), min(len(got), len(exp)))
            failures.append(f"{name}: line {at + 1}: wrote {got[at] if at < len(got) else '(end)'!r}, "
                            f"golden {exp[at] if at < len(exp) else '(end)'!r}")
    if failures:
        sys.exit("\n".join(failures))
    print(f"{len(names)} files checked")


if __name__ == "__main__":
    main()
