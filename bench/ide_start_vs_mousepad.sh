#!/usr/bin/env bash
# CadrelIDE's start, from the command to its frame mapped, against
# mousepad's (a small GTK editor) on a private Xvfb, by hyperfine; each run
# ends the program it started. Then the batch folder mode: 1,000 one-verb
# requests ("/GetAppData") dropped in "In/" before the start, timed to the
# last one moved to "Out/".
# Usage: bench/ide_start_vs_mousepad.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-20}
program="$PWD/$build/Applications/IDE/CadrelIDE"
[ -x "$program" ] || { echo "build $program first (cmake --build $build --target CadrelIDE)" >&2; exit 1; }
for tool in Xvfb xdotool hyperfine; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (tools/install-deps.sh test bench)" >&2; exit 1; }
done

folder=$(mktemp -d)
state="$folder/xvfb.state"
trap 'sh tests/support/xvfb_fixture.sh stop "$state"; rm -rf "$folder"' EXIT
sh tests/support/xvfb_fixture.sh start "$state" >/dev/null
read -r display _ <"$state"
export DISPLAY=":$display"
mkdir -p "$folder/config" "$folder/data" "$folder/run"
chmod 700 "$folder/run"
export XDG_CONFIG_HOME="$folder/config" XDG_DATA_HOME="$folder/data" XDG_RUNTIME_DIR="$folder/run"

# One start: the program in the background, its first visible window of the
# name, then the program ended and waited for.
cat >"$folder/start_one.sh" <<'ONE'
"$1" >/dev/null 2>&1 &
pid=$!
timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name "$2" >/dev/null
kill "$pid"
wait "$pid" 2>/dev/null || true
ONE
arguments=(-n CadrelIDE "sh $folder/start_one.sh $program 'Cadrel IDE'")
if command -v mousepad >/dev/null; then
  arguments+=(-n mousepad "sh $folder/start_one.sh mousepad Mousepad")
else
  echo "mousepad is not installed: CadrelIDE alone"
fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 2 --runs "$runs" --export-json "$folder/start.json" "${arguments[@]}" >/dev/null
python3 - "$folder/start.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
times = {r["command"]: r for r in results}
for r in results:
    print(f'{r["command"]}: mean {r["mean"]*1000:.0f} ms, median {r["median"]*1000:.0f} ms, '
          f'min {r["min"]*1000:.0f} ms ({len(r["times"])} runs)')
if "CadrelIDE" in times and "mousepad" in times:
    print(f'CadrelIDE / mousepad (median) = {times["CadrelIDE"]["median"] / times["mousepad"]["median"]:.2f}')
PY

# The batch: 1,000 requests of one verb each.
root="$folder/root"
mkdir -p "$root/In"
for i in $(seq -w 1 1000); do echo "/GetAppData" >"$root/In/request_$i.txt"; done
unset DISPLAY
start=$(date +%s%N)
"$program" "/runams:$root" "/result:$folder/result.txt" >/dev/null 2>&1 &
batch=$!
while [ "$(ls "$root/In" | wc -l)" -gt 0 ]; do
  kill -0 "$batch" 2>/dev/null || break
  sleep 0.02
done
done_at=$(date +%s%N)
: >"$root/In/quitams"
timeout 10 tail --pid="$batch" -f /dev/null || kill "$batch"
wait "$batch" || true
moved=$(ls "$root/Out" | grep -c '^request_.*\.txt$' || true)
elapsed=$(( (done_at - start) / 1000000 ))
echo "batch: $moved of 1000 requests in $elapsed ms from the start ($(( moved * 1000 / (elapsed > 0 ? elapsed : 1) )) a second)"
