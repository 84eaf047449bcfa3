#!/usr/bin/env bash
# Fuzzes one target for a bounded time with Debian's clang: libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer, in a build folder of its
# own (build-fuzz), so that the ordinary build is left alone.
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#
# TARGET is picture_loader, heif_boxes, list_parser, rom_reader or viewer_decoder. The
# corpus grows in build-fuzz/corpus/TARGET, starting from the seeds that
# make_fuzz_seeds writes and the kept cases in tests/fuzz/cases/TARGET. An
# input that fails is written to build-fuzz/crashes/TARGET/; keep it in
# tests/fuzz/cases/TARGET once it is fixed, so that ctest tries it again.
set -euo pipefail

if [ $# -lt 2 ]; then
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
target=$1
seconds=$2
shift 2

root=$(cd "$(dirname "$0")/.." && pwd)
build=${CARTFOLIO_FUZZ_BUILD:-$root/build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"

# The project's packages, then clang and its libFuzzer and sanitizer runtimes.
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/install-deps.sh" clang libclang-rt-14-dev

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCARTFOLIO_BUILD_GUI=OFF -DCARTFOLIO_BUILD_BENCH=OFF -DCARTFOLIO_FUZZ_WITH_LIBFUZZER=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$build" -j2 --target "fuzz_$target" make_fuzz_seeds

# The seed maker runs under the sanitizers too; leaks of the libraries it
# drives are not what is fuzzed here.
ASAN_OPTIONS=detect_leaks=0 "$build/tests/fuzz/make_fuzz_seeds" "$build/seeds"
corpus=$build/corpus/$target
crashes=$build/crashes/$target
mkdir -p "$corpus" "$crashes"
inputs=("$corpus" "$build/seeds/$target")
if [ -d "$root/tests/fuzz/cases/$target" ]; then
  inputs+=("$root/tests/fuzz/cases/$target")
fi

# A case taking 10 s or 2 GB counts as a failure: the budgets of the
# program are far below that.
exec "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$crashes/" -print_final_stats=1 "$@" "${inputs[@]}"
