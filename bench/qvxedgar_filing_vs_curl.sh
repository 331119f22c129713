#!/usr/bin/env bash
# Times a TEST filing of a 2 MB 10-K submission through the filing-site
# route (qvxedgar_filing_bench: token pages, multipart upload, reply,
# mailbox entry) against `curl -F` posting the same form (the same fields,
# the file as "text/xml", the same token and session cookie) to the same
# stand-in site, 50 times each; prints both and the ratio. curl sends the
# upload alone: the filing's token requests and its mailbox entry are ours
# only, so the ratio is an upper bound of our overhead.
# Usage: bench/qvxedgar_filing_vs_curl.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/qvxedgar_filing_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target qvxedgar_filing_bench)" >&2; exit 1; }
command -v curl > /dev/null || { echo "curl is needed" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "$server" 2> /dev/null || true; rm -rf "$work"' EXIT
python3 - "$work/pqsub1.xml" <<'PY'
import sys
with open(sys.argv[1], "wb") as out:
    out.write(b'<?xml version="1.0" encoding="US-ASCII"?>\r\n<edgarSubmission><headerData><submissionType>10-K'
              b'</submissionType><filerInfo><filer><filerId>0000123456</filerId></filer></filerInfo></headerData>'
              b'<documents><document><conformedName>annual.htm</conformedName><contents>')
    out.write((b"Q" * 76 + b"\r\n") * (2 * 1024 * 1024 // 78))
    out.write(b"</contents></document></documents></edgarSubmission>\r\n")
PY
ours=$(CADREL_BENCH_FILING="$work/pqsub1.xml" "$bench" --benchmark_format=csv 2> /dev/null |
       awk -F, '/BM_test_filing/ {print $3}')
python3 Modules/EDGAR/access/tests/edgar_stand_in.py --port-file "$work/port" --parent $$ --folder "$work" &
server=$!
while [ ! -s "$work/port" ]; do sleep 0.1; done
port=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["filing"])' "$work/ports.json")
token=xmltok-EDGARTransmitSingleTest.htm
url="https://localhost:$port/servlet/MultiHandlerServlet?handler=uploadfile&ftype=SingleTest&TransmitXMLToken_Form=$token"
start=$(date +%s.%N)
for _ in $(seq 50); do
  curl -s --http1.0 --cacert "$work/ca.pem" -b "edgar_cookie=x=ID.filer01" \
    -F "file=@$work/pqsub1.xml;type=text/xml" -F LiveTestFlag=Test -F BulkSingleFlag=Single -F msg= \
    -F EdgarLinkFlag=false -F "TransmitXMLToken_Form=$token" "$url" | grep -q "Accession Number:"
done
end=$(date +%s.%N)
python3 - "$ours" "$start" "$end" <<'PY'
import sys
ours, start, end = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
peer = (end - start) / 50 * 1000
print("TEST filing, 2 MB 10-K: qvxedgar %.1f ms, curl -F (upload alone) %.1f ms, ratio %.2f" % (ours, peer, ours / peer))
PY
