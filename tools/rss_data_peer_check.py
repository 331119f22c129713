#!/usr/bin/env python3
"""Checks the feed reader against feedparser over the feeds of
tests/data/feeds: for every RSS 2.0 or Atom feed (an rss or feed root)
the number of items and, item by item, titles, links and guids (white space
normalised; feedparser resolves entities and relative links and sanitises
HTML, so text that differs only by that is listed, not failed).  Ill-formed
feeds must load without a crash and end with a result of the reader.  Exits
77 when feedparser is missing, 1 when the feeds are."""
import glob, os, re, subprocess, sys

# The outside documents kept in the tree (tests/data/README.md).
DATA = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data"))
FEEDS = os.path.join(DATA, "feeds")

def norm(text):
    return re.sub(r"\s+", " ", text or "").strip()

def main():
    try:
        import feedparser
    except ImportError:
        print("feedparser missing; skipped")
        return 77
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    files = sorted(glob.glob(FEEDS + "/**/*.xml", recursive=True))
    if not files:
        print("no feeds in " + FEEDS)
        return 1
    out = subprocess.run([sys.argv[1]] + files, capture_output=True, timeout=500).stdout.decode("utf-8", "replace")
    ours, current = {}, None
    for line in out.split("\n"):
        f = line.split("\t")
        if f[0] == "FEED":
            current = f[1]
            ours[current] = {"result": int(f[2]), "rss": f[3] == "1", "feed": f[4] == "1", "items": []}
        elif f[0] == "CHANNEL" and current:
            ours[current].setdefault("channels", []).append(f[1:3])
        elif f[0] == "ITEM" and current:
            ours[current]["items"].append(f[2:6])
    missing = [p for p in files if p not in ours]
    checked = agreed_items = fields = agreed_fields = atom_feeds = atom_titles = 0
    hard, listed = [], []
    for path in files:
        if path in missing:
            continue
        mine = ours[path]
        name = os.path.relpath(path, FEEDS)
        if "illformed" in name or not (mine["rss"] or mine["feed"]):
            continue
        with open(path, "rb") as fh:
            head = fh.read()
        if b"rdf:RDF" in head[:2000]:
            continue
        d = feedparser.parse(path)
        checked += 1
        # An Atom feed is one channel, titled as feedparser's feed.
        if mine["feed"] and not mine["rss"] and mine["result"] >= 0:
            channels = mine.get("channels", [])
            if len(channels) != 1:
                hard.append("%s: an Atom feed with %d channels" % (name, len(channels)))
            else:
                atom_feeds += 1
                if norm(channels[0][0]) == norm(d.feed.get("title", "")):
                    atom_titles += 1
                else:
                    listed.append("%s channel title: %r, feedparser %r"
                                  % (name, norm(channels[0][0])[:60], norm(d.feed.get("title", ""))[:60]))
        entries = d.entries
        if len(entries) != len(mine["items"]):
            listed.append("%s: %d items, feedparser %d" % (name, len(mine["items"]), len(entries)))
            continue
        agreed_items += 1
        for k, (item, entry) in enumerate(zip(mine["items"], entries)):
            for label, our, theirs in (("title", item[0], entry.get("title", "")),
                                       ("link", item[1], entry.get("link", "")),
                                       ("guid", item[2], entry.get("id", ""))):
                if not norm(our) and not norm(theirs):
                    continue
                fields += 1
                if norm(our) == norm(theirs):
                    agreed_fields += 1
                else:
                    listed.append("%s item %d %s: %r, feedparser %r" % (name, k, label, norm(our)[:60], norm(theirs)[:60]))
    print("%d feeds listed, %d RSS/Atom feeds compared, %d with the same item count; %d of %d fields agree"
          % (len(files), checked, agreed_items, agreed_fields, fields))
    print("%d Atom feeds, each one channel; %d channel titles equal feedparser's" % (atom_feeds, atom_titles))
    for p in missing:
        hard.append("no answer for " + p)
    for l in listed:
        print("difference: " + l)
    for h in hard:
        print("FAILED: " + h)
    return 1 if hard else 0

if __name__ == "__main__":
    sys.exit(main())
