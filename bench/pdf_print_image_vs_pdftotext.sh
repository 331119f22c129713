#!/usr/bin/env bash
# Times PDF to print image (pdf_print_image_peer, UTF-16 text) against
# pdftotext -layout (poppler-utils) over texlive's LaTeX base manuals, each
# tool over every manual in turn, the best of five rounds, and prints the
# ratio. Usage: bench/pdf_print_image_vs_pdftotext.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
peer="$build/FrameWork/Translate/conversion/pdf_print_image_peer"
[ -x "$peer" ] || { echo "build $peer first (cmake --build $build --target pdf_print_image_peer)" >&2; exit 1; }
command -v pdftotext >/dev/null || { echo "pdftotext (poppler-utils) is not installed" >&2; exit 77; }
manuals=(/usr/share/doc/texlive-doc/latex/base/*.pdf)
[ -e "${manuals[0]}" ] || { echo "texlive-latex-base-doc is not installed" >&2; exit 77; }
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

best() {
  local best_time=999999
  for round in 1 2 3 4 5; do
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    best_time=$(echo "$end - $start" | bc -l | awk -v b="$best_time" '{print ($1 < b) ? $1 : b}')
  done
  echo "$best_time"
}
ours_run() { for m in "${manuals[@]}"; do "$peer" pdf "$m" "$folder/ours.txt" unicode 2>/dev/null; done; }
theirs_run() { for m in "${manuals[@]}"; do pdftotext -layout "$m" "$folder/theirs.txt"; done; }

bytes=$(cat "${manuals[@]}" | wc -c)
ours=$(best ours_run)
theirs=$(best theirs_run)
echo "manuals: ${#manuals[@]} ($bytes bytes)"
echo "pdf_print_image_peer: ${ours} s"
echo "pdftotext -layout:    ${theirs} s"
echo "ratio (pdftotext / ours): $(echo "$theirs / $ours" | bc -l | cut -c1-5)"
