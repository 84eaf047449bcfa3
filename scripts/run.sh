#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: the desktop program
# when there is a display, otherwise a ROM built from the example pictures with
# the command-line program (out/examples.gba).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
# Only what is run here is built (the tests and benchmarks are test.sh's).
targets=(cartfolio-cli viewer_rom)
display="${DISPLAY:-}${WAYLAND_DISPLAY:-}"
[ -n "$display" ] && targets+=(cartfolio)
cmake --build build -j"$(nproc)" --target "${targets[@]}"
if [ -n "$display" ] && [ -x build/bin/cartfolio ]; then
  exec build/bin/cartfolio
fi
mkdir -p out
shopt -s nullglob
pictures=(examples/*.jpg examples/*.png examples/*.gif examples/*.bmp)
build/bin/cartfolio-cli probe "${pictures[@]}"
build/bin/cartfolio-cli build -o out/examples.gba --title EXAMPLES "${pictures[@]}"
build/bin/cartfolio-cli inspect out/examples.gba
echo "ROM written to out/examples.gba: open it in a GBA emulator, for instance mGBA"
echo "(Debian package mgba-qt): mgba-qt out/examples.gba"
