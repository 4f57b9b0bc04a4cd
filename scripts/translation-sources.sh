# Sourced by check-translations.sh and update-translations.sh: lupdate, its
# options (as translations/CMakeLists.txt passes them) and the folders of
# translations/folders that exist.
LUPDATE=${LUPDATE:-}
if [ -z "$LUPDATE" ]; then
    for candidate in /usr/lib/qt6/bin/lupdate "$(command -v lupdate6 || true)"; do
        if [ -n "$candidate" ] && [ -x "$candidate" ]; then LUPDATE=$candidate; break; fi
    done
fi
if [ -z "$LUPDATE" ]; then
    echo "lupdate of Qt 6 not found: install qt6-l10n-tools (scripts/setup.sh does) or set LUPDATE" >&2
    exit 1
fi
LUPDATE_OPTIONS=(-tr-function-alias tr+=Tr -locations none -no-obsolete -target-language zh_TW)
TRANSLATED_FOLDERS=()
while read -r folder; do
    case "$folder" in ''|'#'*) continue ;; esac
    if [ -d "$folder" ]; then TRANSLATED_FOLDERS+=("$folder"); fi
done < translations/folders
