#!/usr/bin/env bash
# Makes the Debian package of this build tree with CPack and checks it as a
# user's machine takes it: one file named for its version, Depends on Qt and
# libjpeg, the files a desktop needs, lintian without errors; then the
# unpacked programs: their versions agree with the package's, and the
# unpacked cartfolio-cli builds a ROM of the example pictures and a metafile
# with the viewer and the metafile renderer of the unpacked tree, which
# inspect reads.
#   check_package.sh CPACK BUILD_DIR VERSION APP_ID EXAMPLES_DIR
# Exits 77 (skipped) when a tool CPack needs for the package is missing.
set -u
cpack=$1 build=$2 version=$3 app_id=$4 examples=$5
for tool in dpkg-deb dpkg-shlibdeps file; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool not found (Debian: dpkg-dev, file)"
    exit 77
  fi
done
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not make the package"
  exit 1
fi
debs=("$work"/out/*.deb)
deb=$work/out/cartfolio_${version}_$(dpkg --print-architecture).deb
if [ ${#debs[@]} -ne 1 ] || [ ! -f "$deb" ]; then
  ls "$work/out"
  echo "FAIL: not one package named $(basename "$deb")"
  exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = cartfolio ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Section)" = graphics ] || fail "Section: $(field Section)"
depends=$(field Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6 libjpeg62-turbo; do
  echo "$depends" | grep -qE "(^|, )$library( |,|$)" || fail "Depends does not name $library: $depends"
done

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sed 's#^\./#/#')
for path in /usr/bin/cartfolio /usr/bin/cartfolio-cli \
    /usr/lib/cartfolio/main.bin /usr/lib/cartfolio/cartfolio-wmf-decode /usr/lib/cartfolio/cartfolio-heif-decode \
    /usr/share/applications/cartfolio.desktop /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/16x16/apps/cartfolio.png /usr/share/icons/hicolor/48x48/apps/cartfolio.png \
    /usr/share/icons/hicolor/256x256/apps/cartfolio.png \
    /usr/share/man/man1/cartfolio.1.gz /usr/share/man/man1/cartfolio-cli.1.gz \
    /usr/share/mime/packages/cartfolio.xml /usr/share/bash-completion/completions/cartfolio-cli \
    /usr/share/doc/cartfolio/copyright /usr/share/doc/cartfolio/changelog.gz; do
  echo "$files" | grep -qxF "$path" || fail "the package does not hold $path"
done
# Users' programs alone in /usr/bin; nothing outside /usr; none of the
# build's tests, benchmarks or tools.
others=$(echo "$files" | grep -E '^/usr/bin/' | grep -vxE '/usr/bin/cartfolio(-cli)?')
[ -z "$others" ] || fail "/usr/bin holds more than the two programs: $others"
outside=$(echo "$files" | grep -v '^/usr/')
[ -z "$outside" ] || fail "files outside /usr: $outside"
built=$(echo "$files" | grep -E '_tests?$|bench|draw_|screenshot')
[ -z "$built" ] || fail "files of the build, not for users: $built"

if command -v lintian >/dev/null 2>&1; then
  lintian "$deb" >"$work/lintian.log" 2>&1
  grep -E '^[EW]: ' "$work/lintian.log"
  grep -q '^E: ' "$work/lintian.log" && fail "lintian finds errors"
else
  echo "note: lintian not found (Debian: lintian); the package's lint not checked"
fi

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x failed"
cli_version=$("$root/usr/bin/cartfolio-cli" --version)
[ "$cli_version" = "cartfolio-cli $version" ] || fail "cartfolio-cli --version says '$cli_version'"
# The window's version needs no display.
window_version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/cartfolio" --version 2>&1)
[ "$window_version" = "cartfolio $version" ] || fail "cartfolio --version says '$window_version'"

# A 110-byte metafile of one line on a one-inch frame, which only the
# renderer of the unpacked tree can draw.
printf '\327\315\306\232\000\000\000\000\000\000\350\003\364\001\350\003\000\000\000\000\345\126\001\000\011\000\000\003\054\000\000\000\001\000\050\000\000\000\000\000\005\000\000\000\013\002\000\000\000\000\005\000\000\000\014\002\364\001\350\003\010\000\000\000\372\002\000\000\012\000\000\000\000\000\000\000\004\000\000\000\055\001\000\000\005\000\000\000\024\002\144\000\144\000\005\000\000\000\023\002\220\001\204\003\003\000\000\000\000\000' >"$work/line.wmf"
pictures=("$examples"/*.jpg "$examples"/*.png "$examples"/*.gif "$examples"/*.bmp "$work/line.wmf")
if ! "$root/usr/bin/cartfolio-cli" build -q -o "$work/album.gba" "${pictures[@]}" >"$work/build.log" 2>&1; then
  cat "$work/build.log"
  fail "the unpacked cartfolio-cli could not build a ROM with its own main.bin and metafile renderer"
elif ! "$root/usr/bin/cartfolio-cli" inspect "$work/album.gba" >"$work/inspect.log" 2>&1; then
  cat "$work/inspect.log"
  fail "inspect does not read the ROM the unpacked cartfolio-cli built"
else
  grep -qx "pictures: ${#pictures[@]}" "$work/inspect.log" || fail "the ROM does not hold ${#pictures[@]} pictures"
fi

if command -v man >/dev/null 2>&1; then
  MANWIDTH=100 man -l "$root/usr/share/man/man1/cartfolio-cli.1.gz" 2>/dev/null | grep -q -- '--quality' ||
    fail "man does not show --quality in cartfolio-cli's page"
fi
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log"
    fail "the metainfo does not validate"
  }
fi

[ $failures -eq 0 ] || exit 1
echo "ok: $(basename "$deb")"
