#!/usr/bin/env bash
# Installs what is missing, builds the program in build/ and runs it on a
# simulated gauge. Without a display it writes roundness-demo.png here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$(pwd)"
cd "$root"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target roundness
cd "$here"
exec "$root/build/main/roundness" --demo "$@"
