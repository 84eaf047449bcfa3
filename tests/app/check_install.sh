#!/bin/sh
# Installs the build tree into a temporary prefix and checks that a desktop
# gets what it needs: the two programs in bin/, main.bin and the metafile
# renderer in the private lib/cartfolio/ (found by the programs from their
# own folder), the menu entry, the picture list's file type and the icon at
# every size.
#   check_install.sh CMAKE BUILD_DIR WITH_VIEWER(0|1) EXAMPLE_PICTURE ICON_SIZE...
# Exits 77 (skipped) when a tool it needs is missing.
cmake=$1 build=$2 with_viewer=$3 picture=$4
shift 4
if ! "$cmake" --version >/dev/null 2>&1; then
  echo "SKIP: cmake not found at $cmake"
  exit 77
fi
prefix=$(mktemp -d) || exit 1
trap 'rm -rf "$prefix"' EXIT
if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1; then
  cat "$prefix/install.log"
  echo "FAIL: cmake --install did not finish"
  exit 1
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for program in bin/cartfolio bin/cartfolio-cli lib/cartfolio/cartfolio-wmf-decode lib/cartfolio/cartfolio-heif-decode; do
  [ -x "$prefix/$program" ] || fail "$program is missing or not executable"
done
for private in cartfolio-wmf-decode cartfolio-heif-decode main.bin; do
  [ -e "$prefix/bin/$private" ] && fail "bin/$private: users' programs only belong in bin/"
done
# The installed programs render metafiles with the renderer in their private
# folder: a 110-byte metafile of one line on a one-inch frame.
printf '\327\315\306\232\000\000\000\000\000\000\350\003\364\001\350\003\000\000\000\000\345\126\001\000\011\000\000\003\054\000\000\000\001\000\050\000\000\000\000\000\005\000\000\000\013\002\000\000\000\000\005\000\000\000\014\002\364\001\350\003\010\000\000\000\372\002\000\000\012\000\000\000\000\000\000\000\004\000\000\000\055\001\000\000\005\000\000\000\024\002\144\000\144\000\005\000\000\000\023\002\220\001\204\003\003\000\000\000\000\000' >"$prefix/line.wmf"
if ! "$prefix/bin/cartfolio-cli" probe "$prefix/line.wmf" >"$prefix/probe.log" 2>&1; then
  cat "$prefix/probe.log"
  fail "the installed cartfolio-cli could not render a metafile with lib/cartfolio/cartfolio-wmf-decode"
fi
[ -f "$prefix/share/applications/cartfolio.desktop" ] || fail "share/applications/cartfolio.desktop is missing"
[ -f "$prefix/share/mime/packages/cartfolio.xml" ] || fail "share/mime/packages/cartfolio.xml is missing"

# Each size's file must hold the picture drawn for that size: a PNG's width
# and height are the big-endian words at bytes 16 and 20.
for size in "$@"; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/cartfolio.png"
  if [ ! -f "$icon" ]; then
    fail "icon ${size}x${size} is missing"
    continue
  fi
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}')
  [ "$dims" = "${size}x${size}" ] || fail "icon ${size}x${size} holds a $dims picture"
done

if [ "$with_viewer" = 1 ]; then
  if [ ! -f "$prefix/lib/cartfolio/main.bin" ]; then
    fail "lib/cartfolio/main.bin is missing"
  elif ! "$prefix/bin/cartfolio-cli" build -o "$prefix/album.gba" "$picture" >"$prefix/build.log" 2>&1; then
    # Without --viewer the installed program must find lib/cartfolio/main.bin.
    cat "$prefix/build.log"
    fail "the installed cartfolio-cli could not build a ROM with lib/cartfolio/main.bin"
  fi
else
  echo "note: the viewer ROM is not part of this build; main.bin not checked"
fi

# The file type must be one the MIME database takes and maps *.sld to.
if command -v update-mime-database >/dev/null 2>&1; then
  if ! update-mime-database "$prefix/share/mime" >"$prefix/mime.log" 2>&1; then
    cat "$prefix/mime.log"
    fail "update-mime-database rejects share/mime/packages/cartfolio.xml"
  elif ! grep -q ':application/x-cartfolio-list:\*\.sld' "$prefix/share/mime/globs2"; then
    fail "the MIME database does not map *.sld to application/x-cartfolio-list"
  fi
else
  echo "note: update-mime-database not found (Debian: shared-mime-info); the file type not checked"
fi

[ $failures -eq 0 ] || exit 1
echo "ok: installed into a temporary prefix"
