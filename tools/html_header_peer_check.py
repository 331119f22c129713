#!/usr/bin/env python3
"""Compares the head map with lxml over a sample of Python's HTML manual.

For every fifth page of Debian's python3.11-doc (sorted by path), the head map
(html_header_peer) and lxml's HTML parser (python3-lxml) must read the same
title, base address, META attributes (http-equiv, name, property, content,
scheme), LINK attributes (charset, href, hreflang, type, rel, rev, media,
target, title) and STYLE contents.
Usage: html_header_peer_check.py path/to/html_header_peer [folder] (exit 77: peers missing)
"""
import html
import json
import os
import re
import subprocess
import sys

DOCS = "/usr/share/doc/python3.11/html"
META = ["http-equiv", "name", "property", "content", "scheme"]
LINK = ["charset", "href", "hreflang", "type", "rel", "rev", "media", "target", "title"]


def sample(folder, step=5):
    pages = []
    for root, _, files in os.walk(folder):
        pages += [os.path.join(root, f) for f in files if f.endswith(".html")]
    return sorted(pages)[::step]


def collapse(text):
    return re.sub(r"[ \t\r\n]+", " ", text or "").strip()


def lines(text):
    return (text or "").replace("\r\n", "\n").replace("\r", "\n").strip()


def lxml_head(path, lxml_html):
    parser = lxml_html.HTMLParser(encoding="utf-8")
    root = lxml_html.parse(path, parser).getroot()
    title = root.find(".//title")
    base = root.find(".//head//base")
    return {
        "title": collapse(title.text_content()) if title is not None else None,
        "base": base.get("href") if base is not None else None,
        "meta": [[m.get(a) for a in META] for m in root.iterfind(".//head//meta")],
        "link": [[l.get(a) for a in LINK] for l in root.iterfind(".//head//link")],
        "style": [lines(s.text) for s in root.iterfind(".//head//style")],
    }


def ours_head(record):
    title = record.get("title")
    return {
        "title": collapse(html.unescape(title)) if title is not None else None,
        "base": record.get("base"),
        "meta": record.get("meta", []),
        "link": record.get("link", []),
        "style": [lines(s) for s in record.get("style", [])],
    }


def run(argv):
    peer = argv[1]
    folder = argv[2] if len(argv) > 2 else DOCS
    try:
        import lxml.html as lxml_html
    except ImportError:
        # python3-lxml belongs to Debian's own interpreter.
        if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and \
                os.path.exists("/usr/bin/python3"):
            os.execv("/usr/bin/python3", ["/usr/bin/python3", os.path.abspath(__file__)] + argv[1:])
        print("python3-lxml is missing: skipped")
        return 77
    if not os.path.isdir(folder):
        print(folder + " is missing (python3.11-doc): skipped")
        return 77
    pages = sample(folder)
    out = subprocess.run([peer] + pages, capture_output=True, check=False)
    records = [json.loads(line) for line in out.stdout.decode("utf-8", "replace").splitlines() if line.strip()]
    if len(records) != len(pages):
        print("the peer driver gave %d records for %d pages" % (len(records), len(pages)))
        print(out.stderr.decode("utf-8", "replace")[-2000:])
        return 1
    failures = 0
    counts = {"meta": 0, "link": 0, "style": 0, "title": 0}
    for page, record in zip(pages, records):
        if record["result"] < 0:
            print("%s: map_header gave %d" % (page, record["result"]))
            failures += 1
            continue
        ours, theirs = ours_head(record), lxml_head(page, lxml_html)
        for key in ("title", "base", "meta", "link", "style"):
            if ours[key] != theirs[key]:
                failures += 1
                print("%s: %s differs\n  ours: %r\n  lxml: %r" % (page, key, ours[key], theirs[key]))
        counts["meta"] += len(theirs["meta"])
        counts["link"] += len(theirs["link"])
        counts["style"] += len(theirs["style"])
        counts["title"] += theirs["title"] is not None
    print("%d pages: %d titles, %d META, %d LINK, %d STYLE elements compared; %d differences"
          % (len(pages), counts["title"], counts["meta"], counts["link"], counts["style"], failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run(sys.argv))
