#!/usr/bin/env bash
# Counts how many PDF files the reader loads, against qpdf --check, and
# lists the reasons of the refusals.
# Usage: tools/pdf_peer/load_rate.sh PDF_PEER [FILE...]
# Without files: every PDF under /usr/share/doc (Debian's manuals).
set -uo pipefail
peer=$1
shift
if [ $# -eq 0 ]; then
  mapfile -t files < <(find /usr/share/doc -name '*.pdf' | sort)
else
  files=("$@")
fi
ours=0 theirs=0 total=0
reasons=$(mktemp)
for f in "${files[@]}"; do
  total=$((total + 1))
  if timeout 60 "$peer" load "$f" > /dev/null 2>&1; then
    ours=$((ours + 1))
  else
    echo "$f: $(timeout 60 "$peer" load "$f" 2>&1 | head -1)" >> "$reasons"
  fi
  if qpdf --check "$f" > /dev/null 2>&1; then theirs=$((theirs + 1)); fi
done
echo "files: $total"
echo "loaded by the reader: $ours"
echo "accepted by qpdf --check: $theirs"
if [ -s "$reasons" ]; then
  echo "refused:"
  cat "$reasons"
fi
rm -f "$reasons"
