#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
# CI builds only what the tests need, without debug information, to keep
# a clean build short on a small machine.
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ -n "${CI:-}" ] && options+=(-DCADREL_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
cmake -S . -B build -G Ninja "${options[@]}" >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$(nproc)"
