#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ source is not as the house's
# .clang-format (Debian's clang-format) would write it. `clang-format -i FILE`
# puts one right.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')
status=0
clang-format --dry-run --Werror "${sources[@]}" || status=$?
if [ "$status" -ne 0 ]; then
    echo "check-format: the files above differ from .clang-format; run clang-format -i on them" >&2
    exit 1
fi
echo "check-format: ${#sources[@]} files as .clang-format writes them"
