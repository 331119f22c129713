#!/usr/bin/env bash
# Times printing a 200-page document with a header and a footer to PDF
# through the print engine against Qt's QPdfWriter drawing the same pages,
# and prints both times (median of 3), the ratio, the page counts and the
# file sizes. The engine measures on a printer: without a default CUPS
# printer a private cupsd (root needed) with one raw queue on 127.0.0.1 is
# started for the run and stopped after it.
# Usage: bench/print_to_pdf_vs_qpdfwriter.sh [build folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bench/print_to_pdf_bench"
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target print_to_pdf_bench)" >&2; exit 1; }
work=$(mktemp -d)
cupsd_pid=
stop() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$work"
}
trap stop EXIT
if ! lpstat -d 2>/dev/null | grep -q '^system default destination: '; then
  [ "$(id -u)" = 0 ] || { echo "no default printer, and a private cupsd needs root" >&2; exit 1; }
  port=$((20000 + $$ % 20000))
  mkdir -p "$work"/cups/{spool,tmp,cache,state,logs}
  cat > "$work/cups/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
 Order allow,deny
 Allow all
</Location>
<Policy default>
 <Limit All>
  Order deny,allow
  Allow all
 </Limit>
</Policy>
CONF
  cat > "$work/cups/cups-files.conf" <<CONF
ServerRoot $work/cups
RequestRoot $work/cups/spool
TempDir $work/cups/tmp
CacheDir $work/cups/cache
StateDir $work/cups/state
AccessLog $work/cups/logs/access_log
ErrorLog $work/cups/logs/error_log
PageLog $work/cups/logs/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
SystemGroup root
FileDevice Yes
CONF
  chmod -R 777 "$work/cups"
  cupsd -f -c "$work/cups/cupsd.conf" -s "$work/cups/cups-files.conf" >/dev/null 2>&1 &
  cupsd_pid=$!
  export CUPS_SERVER=127.0.0.1:$port
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break; sleep 0.1; done
  lpadmin -p bench -E -v file:///dev/null
  lpadmin -d bench
fi
export PRINT_BENCH_OUT="$work"
csv=$("$bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null)
ours=$(echo "$csv" | awk -F, '/BM_PrintToPdf200PagesWithHeaders.*_median/ {print $3}')
theirs=$(echo "$csv" | awk -F, '/BM_QPdfWriter200PagesWithHeaders.*_median/ {print $3}')
[ -n "$ours" ] && [ -n "$theirs" ] || { echo "the benchmark failed:" >&2; echo "$csv" >&2; exit 1; }
pages() { pdfinfo "$1" | awk '/^Pages:/ {print $2}'; }
printf 'print engine: %.1f ms for %s pages (%d bytes)\n' "$ours" "$(pages "$work/print_bench_ours.pdf")" \
  "$(stat -c %s "$work/print_bench_ours.pdf")"
printf 'QPdfWriter:   %.1f ms for %s pages (%d bytes)\n' "$theirs" "$(pages "$work/print_bench_qt.pdf")" \
  "$(stat -c %s "$work/print_bench_qt.pdf")"
printf 'ratio: %.3f\n' "$(echo "$ours / $theirs" | bc -l)"
