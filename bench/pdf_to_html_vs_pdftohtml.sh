#!/usr/bin/env bash
# Joins the PDF manuals of texlive-latex-base-doc into one file (pdfunite)
# and times our pdf_to_html converting every page of it against poppler's
# pdftohtml -s -i -noframes and MuPDF's mutool convert -F html; the best of
# three runs each, with the ratios. Usage: bench/pdf_to_html_vs_pdftohtml.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
ours="$build/tools/pdf_to_html/pdf_to_html"
[ -x "$ours" ] || { echo "build $ours first (cmake --build $build --target pdf_to_html_cli)" >&2; exit 1; }
for tool in pdfunite pdftohtml mutool; do
  command -v $tool >/dev/null || { echo "skipped: $tool missing"; exit 77; }
done
manuals=(/usr/share/doc/texlive-doc/latex/base/*.pdf)
[ -e "${manuals[0]}" ] || { echo "skipped: no manuals"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pdfunite "${manuals[@]}" "$work/joined.pdf" 2>/dev/null
pages=$(pdfinfo "$work/joined.pdf" 2>/dev/null | awk '/^Pages:/ {print $2}')

best() {
  local best=999999
  for _ in 1 2 3; do
    rm -rf "$work/out" && mkdir -p "$work/out"
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    best=$(echo "$end - $start" | bc -l | awk -v b="$best" '{print ($1 < b) ? $1 : b}')
  done
  echo "$best"
}

t_ours=$(best "$ours" "$work/joined.pdf" "$work/out/ours.htm")
t_poppler=$(best pdftohtml -s -i -noframes -q "$work/joined.pdf" "$work/out/poppler.html")
t_mupdf=$(best mutool convert -F html -o "$work/out/mupdf.html" "$work/joined.pdf")
printf 'pages: %s\n' "$pages"
printf 'pdf_to_html (ours)            %8.3f s\n' "$t_ours"
printf 'pdftohtml -s -i -noframes     %8.3f s   ours/poppler %.2f\n' "$t_poppler" "$(echo "$t_ours / $t_poppler" | bc -l)"
printf 'mutool convert -F html        %8.3f s   ours/mupdf   %.2f\n' "$t_mupdf" "$(echo "$t_ours / $t_mupdf" | bc -l)"
