#!/bin/sh
# Growth of the readers of outside data: each reader of
# reader_growth_bench runs on a crafted input at four sizes, each twice the
# last, under /usr/bin/time; one line per run (seconds, peak KB), then the
# ratios of the largest run to the smallest. Linear growth gives ratios
# near 8; a reader whose time or memory grows faster shows ratios far above.
# The zip entry is timed with its archive's making (a copy of the input).
# Usage: bench/reader_growth.sh BENCH_BUILD_DIR [READER...]
build=${1:?usage: reader_growth.sh BENCH_BUILD_DIR [READER...]}
shift
program="$build/bench/reader_growth_bench"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
readers=${*:-"sheet_rows sheet_columns csv_fields text_open text_string html_header html_head_tags html_scan zip_entry syslink_markup"}
for reader in $readers; do
  case $reader in
    text_open|text_string) base=33554432 ;;   # 32 MB of two-byte lines
    zip_entry) base=16777216 ;;
    html_scan) base=262144 ;;                 # the stack's limit ends deeper scans
    *) base=1048576 ;;
  esac
  first_s= first_kb= size=$base
  for step in 1 2 3 4; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$program" "$reader" "$size" "$work" > "$work/out" 2>&1
    read -r seconds kb <<EOF_TIME
$(tail -n 1 "$work/time")
EOF_TIME
    printf '%-14s %11d bytes %8.2f s %9d KB  %s\n' "$reader" "$size" "$seconds" "$kb" "$(cut -d' ' -f5- "$work/out")"
    [ -z "$first_s" ] && first_s=$seconds first_kb=$kb
    last_s=$seconds last_kb=$kb
    size=$((size * 2))
  done
  awk -v r="$reader" -v a="$first_s" -v b="$last_s" -v c="$first_kb" -v d="$last_kb" \
    'BEGIN { printf "%-14s 8x input: time x%.1f, peak memory x%.1f\n", r, (a > 0.01 ? b / a : 0), d / c }'
done
