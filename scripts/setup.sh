#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need,
# and the German and Traditional Chinese locales the tests switch to. Installs only what is
# missing; safe to run again. Packages named as arguments are installed too
# (scripts/check-package.sh names its checkers).
set -euo pipefail

packages=(
    build-essential cmake g++   # the build
    clang libclang-rt-14-dev    # fuzz targets and clang sanitizer builds
    clang-format                # CI checks the sources against .clang-format
    libgtest-dev                # the tests
    libudev-dev pkg-config      # the list of serial ports (libudev)
    qt6-base-dev                # the window (brings the OpenGL headers Qt's CMake files ask for)
    qt6-tools-dev qt6-l10n-tools  # Qt's Linguist tools: lupdate, lrelease and their CMake functions
    qt6-translations-l10n       # Qt's own texts (dialog buttons) in Traditional Chinese
    xvfb imagemagick            # the end-to-end test: a real X server and its screenshots
    poppler-utils               # the part report test reads its PDF (pdftotext, pdfinfo)
    fonts-liberation fonts-dejavu-core fonts-arphic-uming  # the faces the window's fonts map to
    locales                     # de_DE.UTF-8 for the decimal separator tests, zh_TW.UTF-8 for the translation tests
    tzdata                      # time zones the records' time tests switch to
    help2man                    # the manual page, made from --help
    python3-scipy               # the process tests check the Weibull fit against SciPy's
    python3-statsmodels         # the gauge study tests check the ANOVA against statsmodels
    libboost-dev                # Boost.Math (headers only): the F and t tails of the gauge studies
    qt6-charts-dev libqt6opengl6-dev  # the process window's charts (Qt Charts' CMake files ask for Qt OpenGL)
    libpq-dev                   # the factory's database: PostgreSQL's client library
    postgresql openssl          # the database tests start a server of their own, with TLS certificates they make
    pgbouncer                   # and a pooler in transaction mode in front of it
    "$@"
)

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for wanted in de_DE zh_TW; do
    if ! locale -a 2>/dev/null | grep -qix "$wanted\.utf-\?8"; then
        echo "setup: generating $wanted.UTF-8"
        if grep -q "^# *$wanted.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
            as_root sed -i "s/^# *\($wanted.UTF-8 UTF-8\)/\1/" /etc/locale.gen
        elif ! grep -q "^$wanted.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null; then
            echo "$wanted.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
        fi
        as_root locale-gen
    fi
done
