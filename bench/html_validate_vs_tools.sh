#!/usr/bin/env bash
# Times the HTML validator (html_validate_bench) against OpenSP's onsgmls -s
# (with the w3c-sgml-lib HTML 4.01 catalog) and HTML Tidy's tidy -e -q on the
# same inputs: the Clorox 10-K and every page of Debian's python3.11-doc and
# git-doc manuals (about 50 MB), and prints the ratios. onsgmls runs with
# -E0 (no error limit) so that it reads each input to its end. The peers run once
# per page, as the validator does, so their figures include a process start
# per page; the 10-K figures have a single start. Peers' exit codes (they
# report findings through them) are ignored.
# Usage: bench/html_validate_vs_tools.sh [build folder]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
bench="$build/bench/html_validate_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target html_validate_bench)" >&2; exit 1; }
command -v onsgmls >/dev/null && command -v tidy >/dev/null || { echo "opensp and tidy are needed" >&2; exit 77; }
clorox=$PWD/tests/data/ixbrl/clorox-2022-10-K/clx-20220630_d2.htm
pages=$(mktemp)
trap 'rm -f "$pages"' EXIT
find /usr/share/doc/python3.11/html /usr/share/doc/git/html -name '*.html' 2>/dev/null | sort > "$pages"
[ -s "$pages" ] || { echo "python3.11-doc and git-doc are not installed" >&2; exit 77; }
bytes=$(xargs -a "$pages" cat | wc -c)
export SGML_CATALOG_FILES=/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc

# Seconds of one command, best of three.
best() {
  local least=""
  for _ in 1 2 3; do
    local start end spent
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    spent=$(echo "$end - $start" | bc)
    if [ -z "$least" ] || [ "$(echo "$spent < $least" | bc)" = 1 ]; then least=$spent; fi
  done
  echo "$least"
}
each_page() { while read -r page; do "$@" "$page"; done < "$pages"; }

ours=$(HV_BENCH_PAGES="$pages" HV_BENCH_CLOROX="$clorox" "$bench" --benchmark_format=csv 2>/dev/null)
ours_10k=$(echo "$ours" | awk -F, '/BM_ValidateClorox10K"/ {print $3 / 1000}')
ours_10k_edgar=$(echo "$ours" | awk -F, '/BM_ValidateClorox10KEdgar"/ {print $3 / 1000}')
ours_pages_50mb=$(echo "$ours" | awk -F, '/BM_ValidateManualPages50MB/ {print $3 / 1000}')
# The pages' own size, scaled from the 50 MB pass.
ours_pages=$(echo "$ours_pages_50mb * $bytes / 52428800" | bc -l)
sp_10k=$(best onsgmls -s -E0 "$clorox")
tidy_10k=$(best tidy -e -q "$clorox")
sp_pages=$(best each_page onsgmls -s -E0)
tidy_pages=$(best each_page tidy -e -q)
printf "%-24s %10s %10s %10s\n" "input" "validator" "onsgmls" "tidy"
printf "%-24s %9.3fs %9.3fs %9.3fs\n" "Clorox 10-K (2.4 MB)" "$ours_10k" "$sp_10k" "$tidy_10k"
printf "%-24s %9.3fs %10s %9.3fs\n" "Clorox 10-K, EDGAR rules" "$ours_10k_edgar" "" "$tidy_10k"
printf "%-24s %9.3fs %9.3fs %9.3fs\n" "manual pages ($((bytes / 1048576)) MB)" "$ours_pages" "$sp_pages" "$tidy_pages"
printf "ratios (peer / validator): 10-K onsgmls %.1f, tidy %.1f; EDGAR 10-K tidy %.1f; pages onsgmls %.1f, tidy %.1f\n" \
  "$(echo "$sp_10k / $ours_10k" | bc -l)" "$(echo "$tidy_10k / $ours_10k" | bc -l)" \
  "$(echo "$tidy_10k / $ours_10k_edgar" | bc -l)" \
  "$(echo "$sp_pages / $ours_pages" | bc -l)" "$(echo "$tidy_pages / $ours_pages" | bc -l)"
