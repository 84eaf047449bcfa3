#!/usr/bin/env bash
# The man pages and the bash completion stay true to the programs: every
# verb cartfolio-cli lists and every option its help prints (the program's
# and each verb's) is in cartfolio-cli's man page, and each verb's options
# are offered by the completion; every option `cartfolio --help` prints is
# in cartfolio's man page; both programs' help and both man pages name
# every picture format, and the completion offers files of its extension.
# Both programs say the version the man pages and the package carry, the
# window's without a display.
#   check_documents.sh CARTFOLIO_CLI CARTFOLIO PACKAGING_DIR VERSION
set -u
cli=$1 window=$2 packaging=$3 version=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export LANGUAGE= LC_ALL=C.UTF-8 LANG=C.UTF-8

# The options a help text names: words that start with - or -- after a
# space, a bracket, a comma or a bar ("--" alone, the end of options, too).
options_of() { grep -oE '(^|[][ (,|])--?[A-Za-z][A-Za-z0-9-]*' | sed -E 's/^[][ (,|]//' | sort -u; }
# A man page as text to search: roff's escaped hyphens and font changes
# taken out.
page_text() { sed -E -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }
has_word() { grep -qE "(^|[^A-Za-z0-9-])$1([^A-Za-z0-9-]|$)"; }

cli_page=$(page_text "$packaging/man/cartfolio-cli.1")
completion=$(cat "$packaging/completion/cartfolio-cli")
program_help=$("$cli" --help) || fail "cartfolio-cli --help failed"
verbs=$(echo "$program_help" | sed -n '/^Verbs:/,/^$/p' | awk 'NF > 1 {print $1}')
[ -n "$verbs" ] || fail "no verbs in cartfolio-cli --help"
for option in $(echo "$program_help" | options_of); do
  echo "$cli_page" | has_word "$option" || fail "cartfolio-cli's man page lacks $option (cartfolio-cli --help)"
done
# The picture formats the help names: each in the man page, and each
# format's own extension among the files the completion offers.
formats=$(echo "$program_help" | sed -n '/^Pictures:/,/;/p' | sed -e 's/^Pictures://' -e 's/[,;].*recognised.*//' |
  grep -oE '[A-Z][A-Za-z]+')
[ -n "$formats" ] || fail "no picture formats in cartfolio-cli --help"
for format in $formats; do
  echo "$cli_page" | has_word "$format" || fail "cartfolio-cli's man page lacks the format $format (cartfolio-cli --help)"
  echo "$completion" | has_word "${format,,}" || fail "the completion does not offer .${format,,} files"
done
for verb in $verbs; do
  echo "$cli_page" | has_word "$verb" || fail "cartfolio-cli's man page lacks the verb $verb"
  echo "$completion" | has_word "$verb" || fail "the completion does not offer the verb $verb"
  help=$("$cli" "$verb" --help) || fail "cartfolio-cli $verb --help failed"
  for option in $(echo "$help" | options_of); do
    echo "$cli_page" | has_word "$option" || fail "cartfolio-cli's man page lacks $option (cartfolio-cli $verb --help)"
    echo "$completion" | has_word "$option" || fail "the completion does not offer $option ($verb)"
  done
done

window_page=$(page_text "$packaging/man/cartfolio.1")
window_help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$window" --help) || fail "cartfolio --help failed"
for option in $(echo "$window_help" | options_of); do
  echo "$window_page" | has_word "$option" || fail "cartfolio's man page lacks $option (cartfolio --help)"
done

# Every picture format the loader reads is named in both programs' help
# (in both languages) and both man pages.
for format in BMP JPEG ICO GIF PNG TIFF TGA PCX WBMP WMF WebP HEIC AVIF; do
  for locale in C.UTF-8 zh_CN.UTF-8; do
    help=$(LANGUAGE= LC_ALL=$locale "$cli" --help)
    echo "$help" | has_word "$format" || fail "cartfolio-cli --help ($locale) does not name $format"
    help=$(LANGUAGE= LC_ALL=$locale env -u DISPLAY -u WAYLAND_DISPLAY "$window" --help)
    echo "$help" | has_word "$format" || fail "cartfolio --help ($locale) does not name $format"
  done
  echo "$cli_page" | has_word "$format" || fail "cartfolio-cli's man page does not name $format"
  echo "$window_page" | has_word "$format" || fail "cartfolio's man page does not name $format"
done

said=$("$cli" --version)
[ "$said" = "cartfolio-cli $version" ] || fail "cartfolio-cli --version says '$said', not $version"
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$window" --version 2>&1)
[ "$said" = "cartfolio $version" ] || fail "cartfolio --version says '$said', not $version"

[ $failures -eq 0 ] || exit 1
echo "ok: the man pages and the completion name every verb and option the help prints"
