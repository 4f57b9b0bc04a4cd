#!/usr/bin/env bash
# Builds the whole suite with a sanitizer and runs it: address,undefined or
# thread. Usage: scripts/check-sanitizers.sh address,undefined|thread
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
sanitize="${1:?usage: $0 address,undefined|thread}"
dir="build-${sanitize//,/-}"
bash scripts/setup.sh
# -O1 with line tables only: the sanitizers' reports keep their functions and
# lines, and the tree builds in a good deal less time than -O2 -g.
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DSANITIZE="$sanitize" -DROUNDNESS_BUILD_BENCH=OFF
cmake --build "$dir" -j"$(nproc)"
# A report fails the test that made it; halt_on_error keeps the report readable.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The suppressions are read by every program a test starts, some of them as
# another account (a port without permission): a copy anyone may read, in
# case the tree is in a private folder.
supp="$(mktemp /tmp/roundness-tsan-XXXXXX.supp)"
trap 'rm -f "$supp"' EXIT
cp "$root/tests/tsan.supp" "$supp"
chmod 0644 "$supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$supp"
cd "$dir"
# Two tests per core, as scripts/test.sh runs them: most of them wait.
ctest --output-on-failure --timeout 900 -j"$((2 * $(nproc)))"
