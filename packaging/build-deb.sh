#!/usr/bin/env bash
# Builds the Debian package as Debian builds its own: the programs in Release with the flags of
# dpkg-buildflags (all hardening on: fortify, stack protector, relro, bindnow, PIE), then
# cpack, whose staging step strips them. Prints the package's path as its last line.
# Usage: DEBFULLNAME=... DEBEMAIL=... packaging/build-deb.sh [BUILD_DIR]
#   (default: build-deb/ in the source tree)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${1:-"$root/build-deb"}

# The package's maintainer is whoever builds it, named as Debian's own tools take it: DEBFULLNAME
# and DEBEMAIL (or DEBEMAIL alone as "Name <address>"). The project ships no address.
packager=${DEBEMAIL:-}
[[ -z "$packager" || "$packager" == *"<"* ]] || packager="${DEBFULLNAME:-$(id -un)} <$packager>"
if [[ -z "$packager" ]]; then
  echo "build-deb: who maintains this package? Set DEBFULLNAME and DEBEMAIL (as for dch)" >&2
  exit 1
fi

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# Run from the source tree: dpkg-buildflags maps the current directory out of the debug paths.
cd "$root"
# CMake reads no CPPFLAGS, so the preprocessor's flags (_FORTIFY_SOURCE) go with the compiler's.
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr -DVERMATIK_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DVERMATIK_PACKAGER="$packager" >/dev/null
# Only what the package holds; the tests run on the ordinary build.
cmake --build "$build_dir" --target packaged-programs
(cd "$build_dir" && cpack -G DEB >/dev/null)
package=$(find "$build_dir" -maxdepth 1 -name 'vermatik_*.deb' \
  -newer "$build_dir/CPackConfig.cmake" | sort | tail -n 1)
[[ -n "$package" ]] || { echo "build-deb: cpack made no package" >&2; exit 1; }
echo "$package"
