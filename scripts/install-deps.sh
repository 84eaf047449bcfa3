#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; skips what is there.
# Given package names, installs those instead (the benchmarks' extra tools).
set -euo pipefail
want=(cmake g++ make pkg-config libjpeg62-turbo-dev libpng-dev zlib1g-dev libtiff-dev
      libgif-dev libexif-dev libwmf-dev libwebp-dev libheif-dev qt6-base-dev qt6-base-dev-tools fonts-noto-cjk
      gcc-arm-none-eabi binutils-arm-none-eabi libnewlib-arm-none-eabi
      fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev libmgba-dev xvfb xauth
      desktop-file-utils shared-mime-info qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
      dpkg-dev file lintian man-db appstream bash-completion
      dbus-daemon at-spi2-core python3-pyatspi)
[ $# -gt 0 ] && want=("$@")
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
