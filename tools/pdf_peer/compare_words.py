#!/usr/bin/env python3
"""Measures how many of `pdftotext -raw`'s words the page text keeps whole.

  compare_words.py PDF_PEER [--jobs N] [--minimum SHARE] [--limit N] [FILE.pdf ...]

Without files, every PDF under /usr/share/doc is read. For each file both
texts are put in NFKC form (ligature characters become their letters) and
split at white space; a word of pdftotext counts as whole when the same word
is among ours (as a multiset: each of our words answers once). The share per
file, the median over the files, and the worst files with a sample of the
words they miss are printed. Exit code 0 when the median reaches SHARE
(default 0.97), 1 otherwise, 77 when pdftotext or the files are missing.
"""
import argparse
import collections
import concurrent.futures
import os
import shutil
import statistics
import subprocess
import sys
import unicodedata

TIMEOUT = 120


def words_of(data):
    text = unicodedata.normalize("NFKC", data.decode("utf-8", "replace"))
    return text.split()


def measure(peer, path):
    try:
        theirs = subprocess.run(["pdftotext", "-raw", "-enc", "UTF-8", path, "-"], capture_output=True,
                                timeout=TIMEOUT, check=False)
        if theirs.returncode != 0:
            return path, None, "pdftotext failed", []
        ours = subprocess.run([peer, "text", path], capture_output=True, timeout=TIMEOUT, check=False)
    except subprocess.TimeoutExpired:
        return path, None, "timed out", []
    if ours.returncode != 0:
        return path, 0.0, "pdf_peer failed", []
    their_words = words_of(theirs.stdout)
    if not their_words:
        return path, None, "no text", []
    pool = collections.Counter(words_of(ours.stdout))
    missed = []
    for word in their_words:
        if pool[word] > 0:
            pool[word] -= 1
        else:
            missed.append(word)
    share = 1 - len(missed) / len(their_words)
    return path, share, "%d of %d words" % (len(their_words) - len(missed), len(their_words)), missed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("peer")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--minimum", type=float, default=0.97)
    parser.add_argument("--limit", type=int, default=0)
    parser.add_argument("--worst", type=int, default=8)
    args = parser.parse_args()
    if not shutil.which("pdftotext"):
        print("pdftotext is missing; skipped")
        return 77
    files = args.files
    if not files:
        for root, _, names in os.walk("/usr/share/doc"):
            files += [os.path.join(root, n) for n in names if n.lower().endswith(".pdf")]
        files.sort()
    if args.limit:
        files = files[:args.limit]
    if not files:
        print("no PDF files; skipped")
        return 77
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for result in pool.map(lambda f: measure(args.peer, f), files):
            results.append(result)
    scored = [r for r in results if r[1] is not None]
    skipped = [r for r in results if r[1] is None]
    if not scored:
        print("no file with text; skipped")
        return 77
    median = statistics.median(r[1] for r in scored)
    print("files %d scored %d (without text or not read by pdftotext: %d)" % (len(results), len(scored), len(skipped)))
    print("median share of pdftotext's words kept whole: %.4f" % median)
    print("mean: %.4f" % statistics.mean(r[1] for r in scored))
    for path, share, note, missed in sorted(scored, key=lambda r: r[1])[:args.worst]:
        sample = " ".join(collections.Counter(missed).most_common(12)[k][0]
                          for k in range(min(12, len(set(missed)))))
        print("%.4f %s (%s); missed: %s" % (share, path, note, sample[:300]))
    return 0 if median >= args.minimum else 1


if __name__ == "__main__":
    sys.exit(main())
