#!/usr/bin/env python3
"""Compares the news reader's stories with feedparser's. The argument is a
file of lines "FEED<TAB>path<TAB>count" followed by that feed's stories as
"ITEM<TAB>title<TAB>category". Every feed must have as many stories as
feedparser finds entries, and each story's category must be one of
feedparser's tags for it (or both empty); titles are compared with white
space normalised and entities resolved. Exits 77 when feedparser is
missing, 1 on a disagreement (listed), 0 otherwise. The feeds of
news_feed_known_gaps.txt, where the feed reader underneath still differs,
are skipped and counted."""
import html
import os
import re
import sys


def norm(text):
    return re.sub(r"\s+", " ", html.unescape(re.sub(r"<[^>]*>", "", text or ""))).strip()


def main():
    try:
        import feedparser
    except ImportError:
        print("feedparser missing; skipped")
        return 77
    feeds, current = [], None
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        for line in f.read().split("\n"):
            parts = line.split("\t")
            if parts[0] == "FEED":
                current = {"path": parts[1], "count": int(parts[2]), "items": []}
                feeds.append(current)
            elif parts[0] == "ITEM" and current is not None:
                current["items"].append((parts[1], parts[2] if len(parts) > 2 else ""))
    known = set()
    gaps_file = os.path.join(os.path.dirname(os.path.abspath(__file__)), "news_feed_known_gaps.txt")
    with open(gaps_file) as f:
        known = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    bad = listed = 0
    for feed in feeds:
        name = "/".join(feed["path"].split("/")[-2:])
        if name in known:
            listed += 1
            continue
        parsed = feedparser.parse(feed["path"])
        entries = parsed.entries
        if len(entries) != feed["count"]:
            print("%s: %d stories, feedparser %d" % (feed["path"], feed["count"], len(entries)))
            bad += 1
            continue
        for (title, category), entry in zip(feed["items"], entries):
            tags = [norm(t.get("term", "")) for t in entry.get("tags", [])]
            ours = [norm(c) for c in category.split(",")] if category else []
            if (ours or tags) and not any(c in tags for c in ours) and norm(category) not in tags:
                print("%s: category %r, feedparser %r" % (feed["path"], category, tags))
                bad += 1
            if norm(title) != norm(entry.get("title", "")):
                print("%s: title %r, feedparser %r" % (feed["path"], title, entry.get("title", "")))
                bad += 1
    print("%d feeds, %d disagreements, %d known gaps of the feed reader listed" % (len(feeds), bad, listed))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
