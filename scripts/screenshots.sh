#!/usr/bin/env bash
# Builds the program and writes a screenshot of each of its windows into
# out/screenshots, drawn by a real X server (Xvfb) with the CJK font users have;
# the same at twice the size (QT_SCALE_FACTOR=2, on a 1920x1080 screen) into
# out/screenshots/scale-2.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target cartfolio-screenshots viewer_rom
mkdir -p out/screenshots/scale-2
shopt -s nullglob
pictures=("$PWD"/examples/*.jpg "$PWD"/examples/*.png "$PWD"/examples/*.gif "$PWD"/examples/*.bmp)
for language in zh en; do
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/cartfolio-screenshots "$PWD/out/screenshots" "$language" "${pictures[@]}"
  QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 1920x1080x24" \
    build/bin/cartfolio-screenshots "$PWD/out/screenshots/scale-2" "$language" "${pictures[@]}"
done
