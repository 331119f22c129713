#!/bin/sh
# Time and peak memory per megabyte of the readers of nested input:
# Inline XBRL loaded into a model from 1 to 64 MB of nested facts (groups 16
# deep) and of facts continued through chains of 1,000 continuations, and
# the HTML tidy over unclosed <table><tr><td> nests from depth 1,000 to
# 100,000 (fifteen bytes a level). Flat columns mean linear cost.
# Usage: bench/depth_per_mb.sh BENCH_BUILD_DIR [ixbrl_nested ixbrl_continued tidy_tables]
build=${1:?usage: depth_per_mb.sh BENCH_BUILD_DIR [READER...]}
shift
program="$build/bench/reader_growth_bench"
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
readers=${*:-"ixbrl_nested ixbrl_continued tidy_tables"}
printf '%-16s %12s %10s %12s %10s %12s\n' reader input seconds "s per MB" "peak MB" "MB per MB"
for reader in $readers; do
  case $reader in
    tidy_tables) sizes="1000 3000 10000 30000 100000" ;;
    *) sizes="1048576 4194304 16777216 67108864" ;;
  esac
  for size in $sizes; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$program" "$reader" "$size" "$work" > "$work/out" 2>&1
    read -r seconds kb <<EOF_TIME
$(tail -n 1 "$work/time")
EOF_TIME
    # The input's size: the depth times fifteen bytes for the tidy, else the size asked for.
    bytes=$size
    [ "$reader" = tidy_tables ] && bytes=$((size * 15))
    awk -v r="$reader" -v n="$size" -v b="$bytes" -v s="$seconds" -v k="$kb" \
      'BEGIN { mb = b / 1048576; printf "%-16s %12d %10.2f %12.3f %10.1f %12.1f\n", r, n, s, s / mb, k / 1024, k / 1024 / mb }'
  done
done
