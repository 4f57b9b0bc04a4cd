#!/usr/bin/env bash
# Checks the Debian package: what it holds, lintian, the desktop entry, the
# AppStream metainfo, and (as root) that apt installs it, the installed
# program runs, and apt removes it again. Usage:
#   scripts/check-package.sh [roundness_VERSION_ARCH.deb]
# Without an argument it makes the package first with scripts/package.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh lintian desktop-file-utils appstream

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then
    deb="$(realpath "$1")"
else
    bash scripts/package.sh | tee "$work/package.log"
    deb="$(tail -n 1 "$work/package.log" | sed -n 's/^package: //p')"
fi
[ -f "$deb" ] || { echo "check-package: no package file '$deb'" >&2; exit 1; }
version="$(dpkg-deb -f "$deb" Version)"
failed=0
fail() { echo "check-package: FAILED: $*" >&2; failed=1; }

echo "== $deb"
dpkg-deb -f "$deb" Package Version Depends

echo "== contents: the program and the files a desktop and apt need, nothing else"
dpkg-deb -x "$deb" "$work/root"
expected=(
    usr/bin/roundness
    usr/share/applications/roundness.desktop
    usr/share/icons/hicolor/scalable/apps/roundness.svg
    usr/share/man/man1/roundness.1.gz
    usr/share/doc/roundness/copyright
    usr/share/doc/roundness/changelog.gz
)
metainfo=("$work"/root/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "not one metainfo file in usr/share/metainfo"
for f in "${expected[@]}"; do
    [ -f "$work/root/$f" ] || fail "missing $f"
done
while IFS= read -r f; do
    case "$f" in
        usr/share/metainfo/*.metainfo.xml) ;;
        *) printf '%s\n' "${expected[@]}" | grep -qxF "$f" || fail "unexpected file $f" ;;
    esac
done < <(cd "$work/root" && find . -not -type d | sed 's|^\./||')
(cd "$work/root" && find . -not -type d | sed 's|^\./|  /|' | sort)

echo "== the window's font faces come from packages the package depends on"
# The faces the window asks Qt for, as the program names them.
mapfile -t faces < <(sed -n 's/.*constexpr const char \*[A-Za-z]*\(Face\|Fallback\) = "\([^"]*\)".*/\2/p' \
    platform/ui/TQtFont.h)
[ ${#faces[@]} -gt 0 ] || fail "no font faces found in platform/ui/TQtFont.h"
depends=" $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
for face in "${faces[@]}"; do
    owners="$(fc-list ":family=$face" file | sed 's/: *$//' | xargs -r -d '\n' dpkg -S 2>/dev/null | cut -d: -f1 | sort -u || true)"
    found=""
    for p in $owners; do
        case "$depends" in *" $p "*) found="$p" ;; esac
    done
    if [ -n "$found" ]; then echo "  $face: $found"; else fail "face '$face' comes from '${owners:-no package}', not a dependency"; fi
done

echo "== lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

echo "== desktop-file-validate"
desktop-file-validate "$work/root/usr/share/applications/roundness.desktop" || fail "desktop entry"

echo "== appstreamcli validate"
appstreamcli validate --no-net "${metainfo[@]}" || fail "metainfo"
launchable="$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "${metainfo[@]}")"
[ "$launchable" = roundness.desktop ] || fail "metainfo launches '$launchable', not roundness.desktop"

echo "== install, run, remove"
if [ "$(id -u)" != 0 ]; then
    echo "check-package: skipped: installing the package needs root (run as root to check install and removal)"
else
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q)
    "${apt[@]}" install "$deb" || fail "apt-get install"
    if [ -x /usr/bin/roundness ]; then
        got="$(/usr/bin/roundness --version)" || fail "/usr/bin/roundness --version exits with $?"
        echo "$got"
        [ "$got" = "roundness $version" ] || fail "--version says '$got', not 'roundness $version'"
        # The installed program on its own: Qt's offscreen platform, the
        # packaged fonts, a full simulated part, a picture of the window.
        mkdir -p -m 0700 "$work/home" "$work/home/runtime"
        if (cd "$work/home" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME="$work/home/data" \
                XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home/runtime" \
                /usr/bin/roundness --demo --snapshot "$work/home/demo.png"); then
            [ -s "$work/home/demo.png" ] || fail "the demo wrote no picture"
        else
            fail "/usr/bin/roundness --demo --snapshot"
        fi
    else
        fail "/usr/bin/roundness is not installed"
    fi
    "${apt[@]}" purge roundness || fail "apt-get purge"
    [ ! -e /usr/bin/roundness ] || fail "/usr/bin/roundness is still there after removal"
    if dpkg-query -W -f='${Status}\n' roundness 2>/dev/null | grep -q 'install ok installed'; then
        fail "dpkg still lists roundness"
    fi
    [ -e /usr/bin/roundness ] || echo "removed: /usr/bin/roundness is gone"
fi

if [ "$failed" != 0 ]; then
    echo "check-package: FAILED" >&2
    exit 1
fi
echo "check-package: passed"
