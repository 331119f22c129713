#!/usr/bin/env bash
# The speed build laid out by a profile: CadrelBasic built in BUILD
# (Release, non-unity, in the order file's layout, as the bench builds it)
# first with CADREL_PGO=generate, then run over the test scripts
# (tools/pgo_train.py, the training set), then built again with
# CADREL_PGO=use from those counts, and that build run over the same
# scripts, whose output must be the expected one. The counts stay in
# BUILD/pgo; each run of this tool takes them afresh. The order file
# (Applications/Console/symbol_order.txt) is the plain build's: this build
# splits and names some functions otherwise, and a run of it keeps a
# third more of the program resident until the order is written from it.
# Usage: tools/pgo_build.sh [BUILD] (default build-pgo); JOBS=n for the
# compiler jobs and the training run's scripts at once (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-pgo}
jobs=${JOBS:-4}
configure() {
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCADREL_TESTS=OFF -DCADREL_BENCH=ON \
    -DCADREL_PGO="$1" >/dev/null
}
configure generate
nice cmake --build "$build" -j"$jobs" --target CadrelBasic
# Counts left by an earlier run, or by the build's own tools, would be
# added to this run's.
rm -rf "$build/pgo"
# A script that a loaded machine makes late is not worth the counts of
# the others: the counting build's run goes on.
python3 tools/pgo_train.py "$build/Applications/Console/CadrelBasic" "$jobs" || true
configure use
nice cmake --build "$build" -j"$jobs" --target CadrelBasic
python3 tools/pgo_train.py "$build/Applications/Console/CadrelBasic" "$jobs"
