#!/bin/bash
# Records what the peers say of the EDGAR file checks' fixtures, for
# FrameWork/Tools/edgar/tests/edgar_file_peer_test.cpp: one line a file,
#   NAME encrypted=0|1 modify=0|1 fonts=N names=A,B,... ef=A,B,... orientation=N
# encryption and whether it lets the document be modified ("modify other")
# by `qpdf --show-encryption`, fonts by `pdffonts` (with the fixtures' user
# password "secret" where one is needed), the active-content names and the
# names holding "EF" (other than three letters long) by a text search of
# `qpdf --qdf --object-streams=disable`, the orientation by
# `exiftool -n -Orientation` (0 when the image has none).
# Usage: tools/edgar_peer/record_peers.sh > tests/data/edgar/peers.txt
here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here/tests/data/edgar" || exit 2
for f in *.pdf; do
  shown=$(qpdf --show-encryption "$f" 2>/dev/null; qpdf --password=secret --show-encryption "$f" 2>/dev/null)
  if echo "$shown" | grep -q "^R = "; then encrypted=1; else encrypted=0; fi
  if echo "$shown" | grep -q "^modify other: not allowed"; then modify=0; else modify=1; fi
  fonts=$(pdffonts -upw secret "$f" 2>/dev/null | tail -n +3 | wc -l)
  qdf=$(qpdf --password=secret --qdf --object-streams=disable "$f" - 2>/dev/null | tr -d "\000")
  names=$(echo "$qdf" | grep -aoE '/(URI|GoToR|Launch|Sound|Movie|JavaScript|SubmitForm|AcroForm)\b' |
          sort -u | tr -d / | paste -sd, -)
  ef=$(echo "$qdf" | grep -aoE '/[A-Za-z0-9_.+-]*EF[A-Za-z0-9_.+-]*' | tr -d / | awk 'length != 3' |
       sort -u | paste -sd, -)
  echo "$f encrypted=$encrypted modify=$modify fonts=$fonts names=${names:--} ef=${ef:--}"
done
for f in *.jpg; do
  o=$(exiftool -s3 -n -Orientation "$f" 2>/dev/null)
  echo "$f orientation=${o:-0}"
done
