#!/usr/bin/env bash
# Brings translations/roundness_zh_TW.ts up to date with the sources: new
# texts come in as unfinished, texts no longer in the sources go. The same as
# `cmake --build build --target update_translations`, without a build tree.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/translation-sources.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$LUPDATE" "${LUPDATE_OPTIONS[@]}" "${TRANSLATED_FOLDERS[@]}" -ts translations/roundness_zh_TW.ts >"$log" 2>&1 || status=$?
# Its note on each class without Q_OBJECT is expected: the Tr() helpers name the context.
grep -v -e 'lacks Q_OBJECT macro' -e '^Scanning directory' "$log" || true
exit "$status"
