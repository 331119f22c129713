#!/usr/bin/env bash
# Installs what is missing of the build set, builds the console host
# CadrelBasic (and only what it needs), and runs it on the sample script.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCADREL_TESTS=OFF -DCADREL_BENCH=OFF >/dev/null
cmake --build build --target CadrelBasic
echo "Running: CadrelBasic samples/hello.cx"
./build/Applications/Console/CadrelBasic samples/hello.cx
echo
