#!/usr/bin/env bash
# Times every page of Debian's LaTeX manuals (texlive-latex-base-doc),
# joined into one file by qpdf, interpreted into page records, against
# poppler's pdftotext -raw and MuPDF's mutool draw -F stext, with hyperfine.
# Usage: tools/pdf_peer/page_rate.sh PDF_PEER [RUNS]
set -euo pipefail
peer=$1
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t manuals < <(find /usr/share/doc/texlive-doc/latex/base -name '*.pdf' | sort)
qpdf --empty --pages "${manuals[@]}" -- "$work/joined.pdf"
echo "manuals: ${#manuals[@]}, pages: $(qpdf --show-npages "$work/joined.pdf"), bytes: $(stat -c %s "$work/joined.pdf")"
"$peer" records "$work/joined.pdf"
hyperfine --warmup 1 --runs "$runs" --export-markdown "$work/times.md" \
  -n "page records" "$peer records $work/joined.pdf" \
  -n "pdftotext -raw" "pdftotext -raw $work/joined.pdf $work/out.txt" \
  -n "mutool draw -F stext" "mutool draw -q -F stext -o $work/out.stext $work/joined.pdf" > /dev/null
cat "$work/times.md"
