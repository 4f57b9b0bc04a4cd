#!/usr/bin/env bash
# Builds a Release tree in build-package/ and makes the Debian package
# roundness_<version>_amd64.deb with CPack. The package is left in the folder
# this script was called from; its path is the last line printed.
set -euo pipefail
out="$(pwd)"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

# The changelog, the manual page and the metainfo carry the date of the last
# commit, so the same sources give the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || date +%s)"
fi
export SOURCE_DATE_EPOCH

# Debian's hardening flags (stack protector, fortified functions, full RELRO)
# on top of the Release optimisation; the package is stripped, so no -g.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# GCC 12 misreads libstdc++'s own string concatenation ("R" + std::to_string(n))
# as an overlapping copy at -O2 with fortify (GCC bug 105329): a warning there,
# not an error; every other warning stays an error.
cxxflags="$(DEB_CXXFLAGS_STRIP='-g -O2' dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS) -Wno-error=restrict"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

dir=build-package
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DROUNDNESS_BUILD_TESTS=OFF -DROUNDNESS_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build "$dir" -j"$(nproc)"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")"
arch="$(dpkg --print-architecture)"
deb="roundness_${version}_${arch}.deb"
rm -f "$dir/$deb"
(cd "$dir" && cpack -G DEB)
mv -f "$dir/$deb" "$out/$deb"
echo "package: $out/$deb"
