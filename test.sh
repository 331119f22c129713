#!/usr/bin/env bash
# Installs what is missing of the test set, builds everything and runs all
# tests.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh test
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCADREL_TESTS=ON -DCADREL_BENCH=ON
         "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG")
# CI builds only what the tests need, without debug information and as a
# unity build (each target's sources compiled in batches), to keep a clean
# build short on a small machine.
[ -n "${CI:-}" ] && options+=(-DCADREL_BENCH=OFF -DCADREL_FUZZ=OFF -DCMAKE_UNITY_BUILD=ON
                              "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG")
cmake -S . -B build -G Ninja "${options[@]}" >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j"$(nproc)"
