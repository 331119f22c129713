#!/bin/sh
# Runs one script through CadrelBasic and compares its standard output and
# exit code with the expected ones. Start times, timings and the test folder
# are masked.
# Usage: run_script_test.sh PROGRAM SCRIPT.cx EXPECTED.out EXPECTED.rc
# When SCRIPT.args exists beside the script, its words are the program's
# arguments instead of the script name; the word {script} in it stands for
# the script's name (so options can be added, or another file named, or none).
# When SCRIPT.setup exists, it runs with sh first, in the script's folder:
# it makes the files the script reads (under /tmp/cadrel_NAME...); a setup
# that fails fails the test.
# A script that needs a scratch file or folder names it /tmp/cadrel_NAME...; such
# files and folders are removed when the test ends. Each script gets its own scratch settings,
# data (Trash included) and temporary folders, so nothing it does reaches
# the user's own.
# When SCRIPT.headless exists, the program runs with no display named
# (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM unset).
# When SCRIPT.server exists, its first word names one of the tests' local
# servers in FrameWork/Support/files/tests (http, https, ftp, cloud) or
# FrameWork/Comm/mail/tests (smtp, pop3) or a serial line (serial: a
# socat pty pair with a modem-like peer, COM5 named in the scratch
# settings), the words after it are that
# server's mode (ftp: unix, dos, broken, silent). The server runs on
# 127.0.0.1 for the length of the test; {port} in the .args stands for its
# port and {root} for its folder (the FTP root, the servlet's store, the
# SMTP sink's received messages, the POP3 mailbox filled from the files of
# SCRIPT.mailbox/, the public EDGAR site's request log). For https the test
# CA is named in the scratch settings. edgar is the stand-in public EDGAR
# site of Modules/EDGAR/access/tests (browse pages on HTTPS at {port},
# archive folders on plain HTTP at {http_port}, pages from
# tests/data/edgar/public_site.json); the scratch settings point the
# "EDGAR Hosts" at it and trust its CA. `edgar MODE` starts beside it the
# stand-in EDGAR sites (filing, online forms, sign-in service, API; each on
# a port of its own, {sites} their folder with the request log) with MODE as
# their scenario word (disabled, unavailable, expired-grace, two-accounts,
# wrong-cik, expired-session, slow, 500, ...); the scratch settings point
# "EDGAR URL Authority" and the API at them under a beta title and trust
# their CA as well.
program=$1 script=$2 expected_out=$3 expected_rc=$4
actual=$(mktemp) || exit 2
scratch=$(mktemp -d) || exit 2
name=$(basename "${script%.cx}")
# The /tmp/cadrel_NAME names are shared by every build tree on the machine:
# runs of one script from two trees at once take turns.
if command -v flock >/dev/null 2>&1; then
  exec 9>"/tmp/cadrel-script-$name.lock"
  flock 9
fi
server_pid=
trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -f "$actual"; rm -rf /tmp/cadrel_"$name"* "$scratch"' EXIT
# A run that was killed (a test's time limit, a stopped ctest) removed
# nothing: every run starts from no scratch files at all.
rm -rf /tmp/cadrel_"$name"*
mkdir -p "$scratch/config" "$scratch/data" "$scratch/tmp"
XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" TMPDIR="$scratch/tmp"
export XDG_CONFIG_HOME XDG_DATA_HOME TMPDIR
port= root= http_port= sites=
server_file="${script%.cx}.server"
if [ -f "$server_file" ]; then
  servers=$(cd "$(dirname "$0")/../../FrameWork/Support/files/tests" && pwd)
  mail_servers=$(cd "$(dirname "$0")/../../FrameWork/Comm/mail/tests" && pwd)
  serial_peer=$(cd "$(dirname "$0")/../../FrameWork/Comm/serial/tests" && pwd)/serial_peer.py
  root="$scratch/server"
  mkdir -p "$root"
  # shellcheck disable=SC2046
  set -- $(cat "$server_file")
  kind=$1
  mode=${2:-unix}
  port_file="$scratch/port"
  log="$scratch/server.log"  # shown when the server does not start
  case "$kind" in
    http) python3 "$servers/http_test_server.py" --port-file "$port_file" --parent $$ >"$log" 2>&1 & ;;
    https) python3 "$servers/http_test_server.py" --port-file "$port_file" --parent $$ --tls-folder "$root" \
           >"$log" 2>&1 & ;;
    ftp) /usr/bin/python3 "$servers/ftp_test_server.py" --port-file "$port_file" --parent $$ --root "$root" \
           --mode "$mode" >"$log" 2>&1 & ;;
    cloud) python3 "$servers/cloud_test_servlet.py" --port-file "$port_file" --parent $$ --folder "$root" \
           >"$log" 2>&1 & ;;
    smtp) # mode plain (the default here) or starttls, over a test CA made in {root}/certs
          [ "$mode" = unix ] && mode=plain
          /usr/bin/python3 "$mail_servers/smtp_sink.py" --port-file "$port_file" --parent $$ --folder "$root" \
           --mode "$mode" --certs "$root/certs" >"$log" 2>&1 & ;;
    pop3) mkdir -p "$root/mailbox"
          if [ -d "${script%.cx}.mailbox" ]; then cp "${script%.cx}.mailbox"/* "$root/mailbox/"; fi
          /usr/bin/python3 "$mail_servers/pop3_server.py" --port-file "$port_file" --parent $$ \
           --mailbox "$root/mailbox" --log "$root/pop3.log" >"$log" 2>&1 & ;;
    serial) /usr/bin/python3 "$serial_peer" --port-file "$port_file" --parent $$ --folder "$root" \
           >"$log" 2>&1 & ;;
    edgar) edgar_site=$(cd "$(dirname "$0")/../../Modules/EDGAR/access/tests" && pwd)/ea_public_site.py
           fixture=$(cd "$(dirname "$0")/../data/edgar" && pwd)/public_site.json
           /usr/bin/python3 "$edgar_site" --port-file "$port_file" --parent $$ --folder "$root" \
           --fixture "$fixture" >"$log" 2>&1 & ;;
    *) echo "unknown server '$kind' in $server_file"; exit 2 ;;
  esac
  server_pid=$!
  # A loaded machine may take a while to start Python: wait up to 60 s.
  tries=0
  while [ ! -s "$port_file" ] && [ $tries -lt 600 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  port=$(cat "$port_file" 2>/dev/null)
  if [ -z "$port" ]; then
    echo "the $kind server did not start for $script:"
    cat "$log"
    exit 2
  fi
  if [ "$kind" = serial ]; then
    mkdir -p "$XDG_CONFIG_HOME/Quorvane"
    printf '[Communications]\r\nCOM5=%s\r\n' "$root/ours" > "$XDG_CONFIG_HOME/Quorvane/Cadrel.ini"
  fi
  if [ "$kind" = smtp ] && [ "$mode" = starttls ]; then
    mkdir -p "$XDG_CONFIG_HOME/Quorvane"
    printf '[Application Control]\r\nExtra CA Bundle=%s\r\n' "$root/certs/ca.pem" > "$XDG_CONFIG_HOME/Quorvane/Cadrel.ini"
  fi
  if [ "$kind" = edgar ]; then
    http_port=$(cat "$root/http_port")
    mkdir -p "$XDG_CONFIG_HOME/Quorvane"
    trust="$root/ca.pem"
    if [ -n "${2:-}" ]; then
      sites="$scratch/sites"
      mkdir -p "$sites"
      sites_tests=$(cd "$(dirname "$0")/../../Modules/EDGAR/access/tests" && pwd)
      printf '{"site_mode": "%s"}' "$mode" > "$sites/scenario.json"
      /usr/bin/python3 "$sites_tests/edgar_stand_in.py" --port-file "$sites/port" --parent $$ --folder "$sites" \
        >"$scratch/sites.log" 2>&1 &
      tries=0
      while [ ! -s "$sites/port" ] && [ $tries -lt 600 ]; do
        sleep 0.1
        tries=$((tries + 1))
      done
      if [ ! -s "$sites/port" ]; then
        echo "the EDGAR sites did not start for $script:"
        cat "$scratch/sites.log"
        exit 2
      fi
      cat "$root/ca.pem" "$sites/ca.pem" > "$scratch/edgar-ca.pem"
      trust="$scratch/edgar-ca.pem"
    fi
    printf '[Application Control]\r\nExtra CA Bundle=%s\r\n[EDGAR Hosts]\r\nPublic Site=https://localhost:%s\r\nPublic Archives=http://127.0.0.1:%s\r\n' \
      "$trust" "$port" "$http_port" > "$XDG_CONFIG_HOME/Quorvane/Cadrel.ini"
    # The company database of the look-ups is one of the stand-in sites.
    if [ -n "$sites" ]; then
      printf 'Company Database=localhost:%s\r\n' "$(sed -e 's/.*"companydb": \([0-9]*\).*/\1/' "$sites/ports.json")" \
        >> "$XDG_CONFIG_HOME/Quorvane/Cadrel.ini"
    fi
    if [ -n "$sites" ]; then
      site_port() { sed -e "s/.*\"$1\": \([0-9]*\).*/\1/" "$sites/ports.json"; }
      printf '[Beta Control]\r\nBeta Version=Cadrel Basic 1.6b\r\n[EDGAR URL Authority]\r\nRegular Forms=localhost:%s\r\nOnline Forms=localhost:%s\r\nSign-In Service=localhost:%s\r\n[EDGAR API Options]\r\nAPI URL=localhost:%s\r\n' \
        "$(site_port filing)" "$(site_port forms)" "$(site_port sign-in)" "$(site_port api)" \
        >> "$XDG_CONFIG_HOME/Quorvane/Cadrel.ini"
    fi
  fi
  if [ "$kind" = https ]; then
    mkdir -p "$XDG_CONFIG_HOME/Quorvane"
    printf '[Application Control]\r\nExtra CA Bundle=%s\r\n' "$root/ca.pem" > "$XDG_CONFIG_HOME/Quorvane/Cadrel.ini"
  fi
fi
setup_file="${script%.cx}.setup"
if [ -f "$setup_file" ] && ! sh "$setup_file" > "$scratch/setup.log" 2>&1; then
  echo "the setup of $script failed:"
  cat "$scratch/setup.log"
  exit 2
fi
if [ -f "${script%.cx}.headless" ]; then
  unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fi
args_file="${script%.cx}.args"
if [ -f "$args_file" ]; then
  # shellcheck disable=SC2046
  set -- $(sed -e "s|{script}|$script|g" -e "s|{http_port}|$http_port|g" -e "s|{port}|$port|g" -e "s|{root}|$root|g" -e "s|{sites}|$sites|g" \
    "$args_file")
  "$program" "$@" > "$actual" 2>/dev/null
else
  "$program" "$script" > "$actual" 2>/dev/null
fi
rc=$?
here=$(pwd)
masked=$(sed -e 's/ at [0-9T:-]* for:/ at <time> for:/' -e 's/Total Time: .*$/Total Time: <ms>/' \
             -e "s|$here/|<dir>/|g" -e "s|$scratch/|<scratch>/|g" -e "${http_port:+s|:$http_port|:<http_port>|g}" \
             -e "${port:+s|:$port|:<port>|g}" "$actual")
want_rc=$(tr -d ' \r\n' < "$expected_rc")
status=0
if [ "$masked" != "$(cat "$expected_out")" ]; then
  echo "stdout differs for $script:"
  printf '%s\n' "$masked" | diff "$expected_out" - 
  status=1
fi
if [ "$rc" != "$want_rc" ]; then
  echo "exit code $rc, expected $want_rc for $script"
  status=1
fi
exit $status
