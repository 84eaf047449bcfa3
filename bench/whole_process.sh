#!/usr/bin/env bash
# Whole-process speed of cartfolio-cli against what a user compares it with,
# all in one run on this machine:
#
#   sizes of one 12 MP JPEG         against djpeg on the same file       goal <= 1.2x
#   build of N different 12 MP JPEGs against N djpeg runs one after another goal <= 0.65x
#   that build's peak memory (max RSS)                                   goal <= 150 MB
#   sizes of one 8 MP PNG           against a bare streaming libpng decode goal <= 1.3x
#   sizes of one 12 MP HEIC         against a bare libheif decode (heif_decode) goal <= 1.3x
#   sizes of one 12 MP WebP         against dwebp -ppm -o /dev/null       goal <= 1.3x
#   sizes of each of 24 mixed pictures (JPEG, PNG, GIF, BMP; crop, rotate
#   and resize modes on some) against its own format's floor              goal <= 1.5x
#   vipsthumbnail -s 240x160, the user's alternative, beside the JPEG line
#   the window started with the 24 JPEGs, until every row is sized, against
#   the same djpeg floor (when the build has the window: build/bin/window_sizing),
#   on every core and again on two
#
# Every figure is the median of interleaved runs of whole processes, started
# from the shell as a user starts them: process start, library loading and
# reading the file count, on our side and on the floor's. A missed goal is
# reported in the table, not by the exit status: the script fails only when
# it cannot measure at all.
#
# Usage: bench/whole_process.sh [--reps N] [--jpegs N] [--pictures DIR]
#                               [--no-build] [--no-install]
#   --reps N        runs of each measurement, the median is shown (default 5)
#   --jpegs N       12 MP JPEGs in the build (default 24)
#   --pictures DIR  make the pictures in DIR and keep them; a DIR made before
#                   is used as it is
#   --no-build      use the programs in the build folder as they are
#   --no-install    do not install the Debian packages the floors come from
# The build folder is build/ beside bench/, or $CARTFOLIO_BUILD_DIR.

# The small functions this script times run only through measure (and
# cleanup through the EXIT trap), which shellcheck cannot follow.
# shellcheck disable=SC2317
set -uo pipefail
export LC_ALL=C

reps=5
jpeg_count=24
pictures=""
do_build=1
do_install=1
while [ $# -gt 0 ]; do
  case "$1" in
    --reps) reps=${2:-}; shift 2 ;;
    --jpegs) jpeg_count=${2:-}; shift 2 ;;
    --pictures) pictures=${2:-}; shift 2 ;;
    --no-build) do_build=0; shift ;;
    --no-install) do_install=0; shift ;;
    -h|--help) sed -n '2,/^# The small functions/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "whole_process.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
case "$reps" in ''|*[!0-9]*|0) echo "whole_process.sh: --reps needs a count from 1" >&2; exit 2 ;; esac
case "$jpeg_count" in ''|*[!0-9]*|0) echo "whole_process.sh: --jpegs needs a count from 1 to 99" >&2; exit 2 ;; esac
[ "$jpeg_count" -le 99 ] || { echo "whole_process.sh: --jpegs needs a count from 1 to 99" >&2; exit 2; }

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${CARTFOLIO_BUILD_DIR:-$root/build}
bin=$build_dir/bin
say() { echo "whole_process.sh: $*" >&2; }

# The floors and the user's alternative come from Debian; `time` gives the
# peak memory. Installed only when missing, so a second run asks nothing.
if [ "$do_install" -eq 1 ]; then
  bash "$root/scripts/install-deps.sh" libjpeg-turbo-progs libvips-tools netpbm webp time >&2 ||
    say "could not install the benchmark's tools; the rows that need them show n/a"
fi

if [ "$do_build" -eq 1 ]; then
  if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DCARTFOLIO_BUILD_TESTS=OFF \
      -DCARTFOLIO_BUILD_GUI=OFF >&2 || { say "cmake could not configure $build_dir"; exit 1; }
  fi
  cmake --build "$build_dir" -j2 >&2 || { say "the build failed"; exit 1; }
fi
for program in cartfolio-cli cartfolio-heif-decode main.bin make_bench_pictures png_stream_decode gif_decode heif_decode; do
  [ -e "$bin/$program" ] || { say "$bin/$program is missing: build first, or leave out --no-build"; exit 1; }
done
cli=$bin/cartfolio-cli
have() { command -v "$1" >/dev/null 2>&1; }
have_time=0
[ -x /usr/bin/time ] && have_time=1

work=$(mktemp -d "${TMPDIR:-/tmp}/whole_process.XXXXXX") || exit 1
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
if [ -z "$pictures" ]; then
  pictures=$work/pictures
fi
last_jpeg=$(printf '%s/photo12mp_%02d.jpg' "$pictures" "$jpeg_count")
if [ -f "$pictures/mix.txt" ] && [ -f "$pictures/photo8mp.png" ] && [ -f "$last_jpeg" ] &&
   [ -f "$pictures/photo12mp.heic" ] && [ -f "$pictures/photo12mp.webp" ]; then
  say "using the pictures in $pictures"
else
  say "making the pictures in $pictures"
  "$bin/make_bench_pictures" "$pictures" "$jpeg_count" >&2 || { say "could not make the pictures"; exit 1; }
fi

jpegs=()
for ((i = 1; i <= jpeg_count; ++i)); do jpegs+=("$(printf '%s/photo12mp_%02d.jpg' "$pictures" "$i")"); done
one_jpeg=${jpegs[0]}
png=$pictures/photo8mp.png
heic=$pictures/photo12mp.heic
webp=$pictures/photo12mp.webp
mix_files=()
mix_flags=()
while IFS=$'\t' read -r name flags; do
  [ -n "$name" ] || continue
  mix_files+=("$pictures/$name")
  mix_flags+=("$flags")
done <"$pictures/mix.txt"

errors=$work/errors.log
: >"$errors"
declare -A samples=() failed=()

# Runs one whole process (or a shell function of several), output thrown
# away, and adds its wall time in microseconds to the samples of KEY.
# EPOCHREALTIME is read by the shell itself: no extra process is timed.
# What a failing run said is kept for the end of the report; the progress
# lines a build prints are not.
measure() {
  local key=$1
  shift
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>"$work/stderr"
  local status=$?
  local end=$EPOCHREALTIME
  samples[$key]+=" $(( ${end/./} - ${start/./} ))"
  if [ $status -ne 0 ]; then
    failed[$key]=1
    { echo "$key exited with $status: $*"; tail -n 5 "$work/stderr"; } >>"$errors"
  fi
}

# Two measurements, taking turns at going first so that neither always
# runs on the caches the other warmed.
measure_pair() {
  local rep=$1 key_a=$2 key_b=$3
  shift 3
  local -a a=() b=()
  while [ "$1" != "--" ]; do a+=("$1"); shift; done
  shift
  b=("$@")
  if (( rep % 2 )); then
    measure "$key_b" "${b[@]}"
    measure "$key_a" "${a[@]}"
  else
    measure "$key_a" "${a[@]}"
    measure "$key_b" "${b[@]}"
  fi
}

djpeg_one() { djpeg -outfile /dev/null "$1"; }
djpeg_all() {
  local f
  for f in "${jpegs[@]}"; do djpeg -outfile /dev/null "$f" || return 1; done
}
vips_one() { vipsthumbnail "$1" -s 240x160 -o "$work/vips_%s.jpg"; }
# netpbm's streaming BMP decoder: what a user who converts BMPs compares with
# (reading the file alone, `cat`, decodes nothing).
bmp_floor() { bmptopnm "$1" >/dev/null 2>&1; }
rss_kb=0
build_all() {
  if [ "$have_time" -eq 1 ]; then
    /usr/bin/time -f %M -o "$work/rss" "$cli" build -o "$work/album.gba" "${jpegs[@]}" || return 1
    local kb
    kb=$(tail -n 1 "$work/rss")
    case "$kb" in
      ''|*[!0-9]*) ;;
      *) if [ "$kb" -gt "$rss_kb" ]; then rss_kb=$kb; fi ;;
    esac
  else
    "$cli" build -o "$work/album.gba" "${jpegs[@]}"
  fi
}
missing_tool() { return 127; }
jpeg_floor=djpeg_one
have djpeg || jpeg_floor=missing_tool
# WebP's own decoder to a PPM it throws away.
dwebp_one() { dwebp -quiet -ppm -o /dev/null "$1"; }
webp_floor=dwebp_one
have dwebp || webp_floor=missing_tool
bmp_floor=bmp_floor
have bmptopnm || bmp_floor=missing_tool

floor_for() {
  case "$1" in
    *.jpg) echo "$jpeg_floor" ;;
    *.png) echo "$bin/png_stream_decode" ;;
    *.gif) echo "$bin/gif_decode" ;;
    *.bmp) echo "$bmp_floor" ;;
  esac
}

say "measuring: $reps runs of each, interleaved (${#mix_files[@]} mixed pictures, a build of $jpeg_count JPEGs)"
for ((rep = 1; rep <= reps; ++rep)); do
  say "run $rep of $reps"
  measure_pair "$rep" one_ours one_floor "$cli" sizes "$one_jpeg" -- "$jpeg_floor" "$one_jpeg"
  have vipsthumbnail && measure one_vips vips_one "$one_jpeg"
  measure_pair "$rep" png_ours png_floor "$cli" sizes "$png" -- "$bin/png_stream_decode" "$png"
  measure_pair "$rep" heic_ours heic_floor "$cli" sizes "$heic" -- "$bin/heif_decode" "$heic"
  measure_pair "$rep" webp_ours webp_floor "$cli" sizes "$webp" -- "$webp_floor" "$webp"
  if have djpeg; then
    measure_pair "$rep" build_ours build_floor build_all -- djpeg_all
  else
    measure build_ours build_all
  fi
  for i in "${!mix_files[@]}"; do
    f=${mix_files[$i]}
    read -ra flags <<<"${mix_flags[$i]}"
    measure_pair "$rep" "mix${i}_ours" "mix${i}_floor" "$cli" sizes "${flags[@]}" "$f" -- "$(floor_for "$f")" "$f"
  done
done

# ---- the table ----
median_ms() {
  tr ' ' '\n' <<<"${samples[$1]:-}" | grep . | sort -n |
    awk '{ v[NR] = $1 } END { if (NR == 0) { print "" } else if (NR % 2) { printf "%.1f", v[(NR + 1) / 2] / 1000 }
                              else { printf "%.1f", (v[NR / 2] + v[NR / 2 + 1]) / 2000 } }'
}
goals_total=0
goals_met=0
line() { printf '%-60s %10s %10s %7s %9s  %-6s %s\n' "$@"; }
# row WHAT OURS_KEY FLOOR_KEY GOAL [NOTE]: times in ms, ratio ours/floor.
row() {
  local what=$1 ours_key=$2 floor_key=$3 goal=$4 note=${5:-}
  local ours floor ratio="n/a" verdict="n/a"
  ours=$(median_ms "$ours_key")
  floor=$(median_ms "$floor_key")
  if [ -n "${failed[$ours_key]:-}" ]; then
    verdict="FAILED"
  elif [ -n "${failed[$floor_key]:-}" ] || [ -z "$floor" ] || [ -z "$ours" ]; then
    verdict="n/a"
  else
    ratio=$(awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%.2f", a / b }')
    verdict=$(awk -v r="$ratio" -v g="$goal" 'BEGIN { print (g == "-" ? "-" : (r <= g ? "yes" : "no")) }')
  fi
  if [ "$goal" != "-" ]; then
    goals_total=$((goals_total + 1))
    [ "$verdict" = yes ] && goals_met=$((goals_met + 1))
  fi
  last_ratio=$ratio
  line "$what" "${ours:-n/a}" "${floor:-n/a}" "$ratio" "$([ "$goal" = - ] && echo - || echo "<= $goal")" \
    "$verdict" "$note"
}

commit=$(git -C "$root" log -1 --format='%h %s' 2>/dev/null | cut -c1-70)
echo
echo "Whole process, median of $reps interleaved runs, $(nproc) cores; tree: ${commit:-unknown}"
echo "Floors: djpeg -outfile /dev/null (JPEG), png_stream_decode (PNG), gif_decode (GIF), bmptopnm (BMP),"
echo "        heif_decode (HEIC, bare libheif), dwebp -ppm -o /dev/null (WebP)"
echo
line "what" "ours ms" "floor ms" "ratio" "goal" "meets" ""
line "----" "-------" "--------" "-----" "----" "-----" ""

vips_note=""
if [ -n "${samples[one_vips]:-}" ] && [ -z "${failed[one_vips]:-}" ] && [ -n "$(median_ms one_floor)" ]; then
  vips_ms=$(median_ms one_vips)
  vips_note=$(awk -v v="$vips_ms" -v f="$(median_ms one_floor)" -v o="$(median_ms one_ours)" \
    'BEGIN { printf "vipsthumbnail %.1f ms = %.2fx djpeg; ours = %.2fx vips", v, v / f, o / v }')
elif ! have vipsthumbnail; then
  vips_note="vipsthumbnail not installed"
fi
row "sizes one.jpg (12 MP, q90) vs djpeg" one_ours one_floor 1.2 "$vips_note"
have vipsthumbnail && row "  vipsthumbnail one.jpg -s 240x160 vs djpeg" one_vips one_floor -
row "build of $jpeg_count x 12 MP JPEG vs $jpeg_count djpeg in a row" build_ours build_floor 0.65

# Peak memory: the largest max RSS of the build runs.
if [ "$have_time" -eq 1 ] && [ "$rss_kb" -gt 0 ]; then
  rss_mb=$(awk -v k="$rss_kb" 'BEGIN { printf "%.0f", k / 1024 }')
  rss_ok=$([ "$rss_mb" -le 150 ] && echo yes || echo no)
  goals_total=$((goals_total + 1))
  [ "$rss_ok" = yes ] && goals_met=$((goals_met + 1))
  line "  that build's max RSS (MB, largest of the runs)" "$rss_mb" "-" "-" "<= 150" "$rss_ok" ""
else
  line "  that build's max RSS (MB)" "n/a" "-" "-" "<= 150" "n/a" "/usr/bin/time missing"
fi
row "sizes photo8mp.png (3464x2309) vs streaming libpng" png_ours png_floor 1.3
row "sizes photo12mp.heic (4000x3000) vs bare libheif decode" heic_ours heic_floor 1.3
row "sizes photo12mp.webp (4000x3000) vs dwebp -ppm" webp_ours webp_floor 1.3

worst_ratio=0
worst_name=""
for i in "${!mix_files[@]}"; do
  name=$(basename "${mix_files[$i]}")
  row "sizes ${name} ${mix_flags[$i]}" "mix${i}_ours" "mix${i}_floor" 1.5
  if [ "$last_ratio" != "n/a" ] && awk -v r="$last_ratio" -v w="$worst_ratio" 'BEGIN { exit !(r > w) }'; then
    worst_ratio=$last_ratio
    worst_name=$name
  fi
done
echo
if [ -n "$worst_name" ]; then
  echo "Mixed pictures: the slowest against its own floor is $worst_name at ${worst_ratio}x (goal: none above 1.5x)."
else
  echo "Mixed pictures: none could be held against its floor."
fi
echo "Goals met: $goals_met of $goals_total."

# The desktop program's window on the same JPEGs, when the build has it: how
# soon every row is sized against the same djpeg floor, measured in its own
# runs (its peak memory with 200 photos: build/bin/window_sizing alone).
echo
if [ -x "$bin/window_sizing" ] && [ "$jpeg_count" -ge 24 ]; then
  say "measuring the window: $reps runs"
  if ! "$bin/window_sizing" --reps "$reps" --list 0 --pictures "$pictures" >"$work/window.out" 2>"$work/window.log"; then
    { echo "window_sizing did not end as it should:"; tail -n 5 "$work/window.log"; } >>"$errors"
  fi
  sed -n '/^The window/,$p' "$work/window.out"
  # The same on two of the cores, as on a two-core machine: the window, like
  # the floor, works on as many pictures at once as the CPUs it may use.
  two_cores=$(awk '/^Cpus_allowed_list/ {print $2}' /proc/self/status | tr ',' '\n' |
    awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); c++) print c}' | head -n 2 | paste -sd,)
  if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ] && [ -n "$two_cores" ]; then
    say "measuring the window on two cores ($two_cores): $reps runs"
    if ! taskset -c "$two_cores" "$bin/window_sizing" --reps "$reps" --list 0 --pictures "$pictures" \
        >"$work/window2.out" 2>"$work/window2.log"; then
      { echo "window_sizing on two cores did not end as it should:"; tail -n 5 "$work/window2.log"; } >>"$errors"
    fi
    echo
    sed -n '/^The window/,$p' "$work/window2.out"
  fi
else
  echo "The window: not measured (build/bin/window_sizing needs a build with the window, and 24 JPEGs)."
fi
if [ -s "$errors" ]; then
  echo
  echo "Messages from the runs (last 20 lines):"
  tail -n 20 "$errors"
fi
exit 0
