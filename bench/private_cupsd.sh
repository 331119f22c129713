# Sourced by the print benchmarks: when there is no default CUPS printer,
# start_private_cupsd FOLDER starts a private cupsd (root needed) on
# 127.0.0.1 with one raw queue to /dev/null as the default and points
# CUPS_SERVER at it; stop_private_cupsd ends it.
cupsd_pid=
start_private_cupsd() {
  local work=$1
  lpstat -d 2>/dev/null | grep -q '^system default destination: ' && return 0
  [ "$(id -u)" = 0 ] || { echo "no default printer, and a private cupsd needs root" >&2; return 1; }
  local port=$((20000 + $$ % 20000))
  mkdir -p "$work"/cups/{spool,tmp,cache,state,logs}
  printf '%s\n' "Listen 127.0.0.1:$port" "LogLevel warn" "WebInterface No" "Browsing No" "DefaultAuthType None" \
    "<Location />" " Order allow,deny" " Allow all" "</Location>" "<Policy default>" " <Limit All>" \
    "  Order deny,allow" "  Allow all" " </Limit>" "</Policy>" > "$work/cups/cupsd.conf"
  printf '%s\n' "ServerRoot $work/cups" "RequestRoot $work/cups/spool" "TempDir $work/cups/tmp" \
    "CacheDir $work/cups/cache" "StateDir $work/cups/state" "AccessLog $work/cups/logs/access_log" \
    "ErrorLog $work/cups/logs/error_log" "PageLog $work/cups/logs/page_log" "ServerBin /usr/lib/cups" \
    "DataDir /usr/share/cups" "User lp" "Group lp" "SystemGroup root" "FileDevice Yes" > "$work/cups/cups-files.conf"
  chmod -R 777 "$work/cups"
  cupsd -f -c "$work/cups/cupsd.conf" -s "$work/cups/cups-files.conf" >/dev/null 2>&1 &
  cupsd_pid=$!
  export CUPS_SERVER=127.0.0.1:$port
  for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'scheduler is running' && break; sleep 0.1; done
  lpadmin -p bench -E -v file:///dev/null
  lpadmin -d bench
}
stop_private_cupsd() {
  [ -n "$cupsd_pid" ] || return 0
  kill "$cupsd_pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
  cupsd_pid=
}
