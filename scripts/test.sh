#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build
# Tests wait for conditions, never for a fixed time, so they run side by
# side: two per core, since most of them wait for a gauge, a server or a window.
ctest --output-on-failure -j"$((2 * $(nproc)))"
