#!/usr/bin/env bash
# Brings translations/roundness_zh_TW.ts up to date with the sources: new
# texts come in as unfinished, texts no longer in the sources go. The same as
# `cmake --build build --target update_translations`, without a build tree.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/translation-sources.sh
"$LUPDATE" "${LUPDATE_OPTIONS[@]}" "${TRANSLATED_FOLDERS[@]}" -ts translations/roundness_zh_TW.ts
