#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main program on a sample.
# The console host is not built yet: this builds the libraries and says what
# was built.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
echo "Built:"
find build -maxdepth 3 \( -name 'lib*.so' -o -name 'lib*.a' \) -printf '  %p\n' | sort
echo "CadrelBasic (the console script host) is not built yet."
