#!/usr/bin/env bash
# Fails when a text in the sources has no finished Traditional Chinese
# translation: lupdate reads the folders of translations/folders into a copy
# of translations/roundness_zh_TW.ts, which must then hold no unfinished entry.
# Fix by running scripts/update-translations.sh and translating what it adds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/translation-sources.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp translations/roundness_zh_TW.ts "$work/"
if ! "$LUPDATE" "${LUPDATE_OPTIONS[@]}" "${TRANSLATED_FOLDERS[@]}" -ts "$work/roundness_zh_TW.ts" >"$work/log" 2>&1; then
    cat "$work/log" >&2
    echo "check-translations: lupdate failed" >&2
    exit 1
fi
# A Tr() outside a class has no context, so its text would be missed.
if grep 'cannot be called without context' "$work/log" >&2; then
    echo "check-translations: texts above are not picked up; call tr() inside a class or QCoreApplication::translate" >&2
    exit 1
fi

unfinished=$(python3 - "$work/roundness_zh_TW.ts" <<'PY'
import sys, xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter('context'):
    name = context.findtext('name')
    for message in context.iter('message'):
        translation = message.find('translation')
        if translation is None or translation.get('type') == 'unfinished' or not (translation.text or '').strip():
            print(f"  {name}: {message.findtext('source')!r}")
PY
)
total=$(grep -c '<message' "$work/roundness_zh_TW.ts" || true)
if [ -n "$unfinished" ]; then
    echo "check-translations: texts without a finished zh_TW translation:" >&2
    echo "$unfinished" >&2
    echo "run scripts/update-translations.sh, translate them in translations/roundness_zh_TW.ts (Qt Linguist or an editor) and drop type=\"unfinished\"" >&2
    exit 1
fi
echo "check-translations: all $total texts have a finished zh_TW translation"
