#!/usr/bin/env bash
# Installs what is missing of the build set, builds the console host
# CadrelBasic (and only what it needs), and runs it on the sample script.
# "./run.sh ide" builds the windowed program CadrelIDE instead and starts it
# with the sample open; without a display it runs on a private one
# (xvfb-run), saves the frame's picture as build/ide-start.png and ends the
# program through FILE_EXIT.
set -euo pipefail
cd "$(dirname "$0")"

# Under a display: CadrelIDE with the sample. On the private display the
# frame's picture is taken and a second start hands the running one a
# FILE_EXIT; on the user's own display the program runs until it is closed.
start_ide() {
  local program=./build/Applications/IDE/CadrelIDE
  "$program" samples/hello.cx &
  local ide=$!
  if [ "${1:-}" != private ]; then
    wait "$ide"
    return
  fi
  local window=
  for _ in $(seq 1 600); do
    window=$(xdotool search --onlyvisible --pid "$ide" --name "Cadrel IDE" 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    kill -0 "$ide" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    echo "CadrelIDE showed no frame within 60 s" >&2
    kill "$ide" 2>/dev/null || true
    wait "$ide" || true
    return 1
  fi
  sleep 1
  import -window "$window" build/ide-start.png
  echo "Saved the frame's picture as build/ide-start.png"
  "$program" "/runscript:$PWD/samples/file_exit.cx" || true
  local status=0
  wait "$ide" || status=$?
  echo "CadrelIDE ended with status $status"
  return "$status"
}

case "${1:-}" in
ide)
  ./tools/install-deps.sh ide
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCADREL_TESTS=OFF -DCADREL_BENCH=OFF >/dev/null
  cmake --build build --target CadrelIDE
  echo "Starting: CadrelIDE samples/hello.cx"
  if [ -n "${DISPLAY:-}" ]; then
    start_ide
  else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" ide-on-private-display
  fi
  ;;
ide-on-private-display)
  start_ide private
  ;;
*)
  ./tools/install-deps.sh build
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCADREL_TESTS=OFF -DCADREL_BENCH=OFF >/dev/null
  cmake --build build --target CadrelBasic
  echo "Running: CadrelBasic samples/hello.cx"
  ./build/Applications/Console/CadrelBasic samples/hello.cx
  echo
  ;;
esac
