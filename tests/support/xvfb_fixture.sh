#!/bin/sh
# The CTest fixture of the windowed tests: a private X server for the run.
#   xvfb_fixture.sh start STATE   starts "Xvfb :N -screen 0 1280x1024x24" on a
#                                 free display N (Xvfb picks it and tells it
#                                 through -displayfd) and writes "N PID" to
#                                 STATE; "none" when Xvfb is not installed,
#                                 which makes every test of the fixture skip.
#   xvfb_fixture.sh stop STATE    ends that server (by its process id) and
#                                 removes STATE.
# Every wait is bounded.
set -u
action=$1 state=$2
case "$action" in
start)
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo none >"$state"
    echo "Xvfb is not installed: the windowed tests will skip"
    exit 0
  fi
  folder=$(mktemp -d) || exit 1
  # The server's own output goes to a file, so that CTest does not wait for
  # it to close the test's output.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 </dev/null &
  pid=$!
  waited=0
  while [ ! -s "$folder/display" ] && [ $waited -lt 100 ]; do
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
    waited=$((waited + 1))
  done
  if [ ! -s "$folder/display" ]; then
    echo "Xvfb did not start:"; cat "$folder/xvfb.log"
    kill "$pid" 2>/dev/null
    rm -rf "$folder"
    exit 1
  fi
  display=$(tr -d '\n' <"$folder/display")
  echo "$display $pid $folder" >"$state"
  echo "Xvfb on :$display (process $pid)"
  ;;
stop)
  [ -f "$state" ] || exit 0
  read -r display pid folder <"$state" || true
  if [ "$display" != none ] && [ -n "${pid:-}" ]; then
    kill "$pid" 2>/dev/null
    waited=0
    while kill -0 "$pid" 2>/dev/null && [ $waited -lt 50 ]; do sleep 0.1; waited=$((waited + 1)); done
    kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null
    [ -n "${folder:-}" ] && rm -rf "$folder"
  fi
  rm -f "$state"
  ;;
*)
  echo "usage: xvfb_fixture.sh start|stop STATE" >&2
  exit 2
  ;;
esac
