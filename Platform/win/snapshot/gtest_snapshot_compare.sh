#!/bin/sh
# Runs a test program's picture tests in a private copy of its folder (the
# program and the back ends beside it), so that they never race the same
# tests run by CTest, then compares each picture they wrote with its
# reference. With CADREL_SNAPSHOT_UPDATE=1 the references are rewritten
# instead, for a person to look at before committing them. A picture its
# test skipped (an outside tool missing) makes the check skip (77).
#   gtest_snapshot_compare.sh PNG_COMPARE PROGRAM FILTER REFERENCES PICTURE...
set -e
compare=$1 program=$2 filter=$3 references=$4
shift 4
folder=$(dirname "$program")
work=$(mktemp -d "${TMPDIR:-/tmp}/snapshots.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
for library in "$folder"/*.so; do [ -e "$library" ] && cp "$library" "$work/"; done
output=$("$work/$(basename "$program")" --gtest_filter="$filter" 2>&1) || { echo "$output"; exit 1; }
status=0 skipped=0
for picture in "$@"; do
  if [ ! -s "$work/$picture" ]; then
    if echo "$output" | grep -q '^\[  SKIPPED \]'; then
      echo "skipped: $picture"
      skipped=1
      continue
    fi
    echo "not written: $picture"
    status=1
    continue
  fi
  if [ "${CADREL_SNAPSHOT_UPDATE:-0}" = "1" ]; then
    cp "$work/$picture" "$references/$picture"
    echo "reference written: $references/$picture"
  elif [ ! -f "$references/$picture" ]; then
    echo "no reference picture $references/$picture"
    status=1
  else
    echo "$picture:"
    "$compare" "$work/$picture" "$references/$picture" || { cp "$work/$picture"* "${TMPDIR:-/tmp}/" 2>/dev/null; status=1; }
  fi
done
[ "$status" -ne 0 ] && exit "$status"
[ "$skipped" -ne 0 ] && exit 77
exit 0
