#!/bin/bash
# Runs each fuzz target for SECONDS (default 60) from its seed corpus in
# fuzz/corpus/<target>/, JOBS targets at a time (default 2), and prints one
# line per target: its name, the seconds, the runs and "clean" or the
# failure. New inputs go to a scratch copy; the shipped corpus stays as it is.
# Usage: tools/run_fuzz.sh BUILD_DIR [SECONDS] [JOBS] [TARGET...]
# With TARGETs named, only those run (for the longer runs some changes need).
build=${1:?usage: run_fuzz.sh BUILD_DIR [SECONDS] [JOBS]}
# The targets run from folders of their own: name the build folder absolutely.
build=$(cd "$build" && pwd) || exit 2
seconds=${2:-60}
jobs=${3:-2}
shift 3 2>/dev/null || shift $#
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT

run_one() {
  target=$1
  mkdir -p "$work/$target/new"
  seeds=()
  [ -d "$here/fuzz/corpus/$target" ] && seeds=("$here/fuzz/corpus/$target")
  # Scratch files of the targets go to memory where the system has a memory
  # file system: targets that write a file a run are bound by the disk else.
  # A token dictionary: fuzz/<target>.dict, else that of the target's
  # family (fuzz/fuzz_pdf.dict for fuzz_pdf_load).
  dict=()
  family=$target
  while [ -n "$family" ]; do
    if [ -f "$here/fuzz/$family.dict" ]; then dict=("-dict=$here/fuzz/$family.dict"); break; fi
    [ "${family%_*}" = "$family" ] && break
    family=${family%_*}
  done
  # A target's own options: fuzz/<target>.options, one line of libFuzzer
  # flags (a time limit a run, the longest input it takes).
  options=()
  [ -f "$here/fuzz/$target.options" ] && read -r -a options < "$here/fuzz/$target.options"
  scratch="$work/$target/tmp"
  [ -d /dev/shm ] && scratch=$(mktemp -d -p /dev/shm "cadrel_fuzz_$target.XXXXXX")
  mkdir -p "$scratch"
  (cd "$work/$target" && TMPDIR="$scratch" LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" nice -n 15 "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=4096 \
      -print_final_stats=1 "${dict[@]}" "${options[@]}" new "${seeds[@]}" > log.txt 2>&1)
  rc=$?
  rm -rf "$scratch"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target/log.txt")
  if [ "$rc" = 0 ]; then
    echo "$target $seconds ${runs:-?} clean"
  else
    echo "$target $seconds ${runs:-?} FAILED (exit $rc): $(grep -m1 -E 'ERROR|runtime error|deadly' "$work/$target/log.txt")"
    cp "$work/$target/log.txt" "$build/fuzz/$target.failure.log" 2>/dev/null
    # The input that failed, to run again: BUILD/fuzz/TARGET BUILD/fuzz/crash-...
    cp "$work/$target"/crash-* "$work/$target"/timeout-* "$work/$target"/oom-* "$build/fuzz/" 2>/dev/null
  fi
}

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$here"/fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

status=0
for target in "${targets[@]}"; do
  run_one "$target" > "$work/$target.result" &
  # jobs -r: running jobs only (a finished one may stay listed otherwise).
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
wait
for target in "${targets[@]}"; do
  cat "$work/$target.result"
  grep -q " clean$" "$work/$target.result" || status=1
done
exit $status
