#!/usr/bin/env bash
# Builds the Debian package of this checkout: the programs alone, in Release
# with Debian's hardening flags, in build-package/; then CPack's DEB
# generator writes dist/cartfolio_VERSION_ARCH.deb (older ones there are
# removed, so that dist/ holds the one just made) and lintian looks at it.
#
#   bash scripts/package.sh
#   sudo apt install ./dist/cartfolio_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build-package

# The flags a Debian build uses (hardening included); CMake does not read
# CPPFLAGS, so the fortify define joins the compile flags.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCARTFOLIO_BUILD_TESTS=OFF -DCARTFOLIO_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$CFLAGS $CPPFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS $CPPFLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" "${launcher[@]}"
cmake --build "$build" -j"$(nproc)"

rm -rf "$build/cpack"
cpack --config "$build/CPackConfig.cmake" -B "$build/cpack"
mkdir -p dist
rm -f dist/cartfolio_*.deb
mv "$build"/cpack/cartfolio_*.deb dist/
package=$(ls dist/cartfolio_*.deb)
# Errors fail the script; warnings and notes are shown.
lintian --fail-on error "$package"
echo "written: $package"
