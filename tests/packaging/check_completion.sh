#!/usr/bin/env bash
# The bash completion of cartfolio-cli, driven as bash drives it on a Tab:
# verbs, each verb's options, the values of the settings flags, and file
# names by what each place takes.
#   check_completion.sh COMPLETION_FILE
# Exits 77 (skipped) without bash-completion, whose helpers it uses.
set -u
helpers=/usr/share/bash-completion/bash_completion
if [ ! -f "$helpers" ]; then
  echo "SKIP: $helpers not found (Debian: bash-completion)"
  exit 77
fi
# shellcheck source=/dev/null
. "$helpers"
# shellcheck source=/dev/null
. "$1"
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch album.gba photo.jpg drawing.PNG phone.HEIC web.webp shot.avif list.sld notes.txt viewer.bin
mkdir out

failures=0
# complete "WORDS BEFORE THE CURSOR" EXPECTED...: the completions offered
# for the last word (empty when the line ends in a space), sorted.
complete_line() {
  local line=$1
  shift
  COMP_LINE=$line
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _cartfolio_cli cartfolio-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  local got="" want=""
  [ ${#COMPREPLY[@]} -gt 0 ] && got=$(printf '%s\n' "${COMPREPLY[@]}" | sed 's#/$##' | sort | tr '\n' ' ')
  [ $# -gt 0 ] && want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "FAIL: '$line' completes to '$got', not '$want'"
    failures=$((failures + 1))
  fi
}

complete_line "cartfolio-cli b" build
complete_line "cartfolio-cli s" save-list sizes
complete_line "cartfolio-cli --v" --version
complete_line "cartfolio-cli build --lo" --logo-from
complete_line "cartfolio-cli build --s" --sampling-mode --sharpen
complete_line "cartfolio-cli convert --s" --sampling-mode --screen-frame --sharpen
complete_line "cartfolio-cli save-list --u" --utf8
complete_line "cartfolio-cli build --resize-mode " 0 1 2 3 4 5
complete_line "cartfolio-cli sizes --rotate " 0 1
complete_line "cartfolio-cli build --quality "
# Pictures by extension (any case), folders to go into; not the others.
pictures=(photo.jpg drawing.PNG phone.HEIC web.webp shot.avif)
complete_line "cartfolio-cli build " "${pictures[@]}" out
complete_line "cartfolio-cli build -o " album.gba out
complete_line "cartfolio-cli build --list " list.sld out
complete_line "cartfolio-cli build --viewer " viewer.bin out
complete_line "cartfolio-cli build --logo-from " album.gba out
complete_line "cartfolio-cli save-list -o " list.sld out
complete_line "cartfolio-cli inspect " album.gba out
complete_line "cartfolio-cli extract album.gba " out
complete_line "cartfolio-cli convert " "${pictures[@]}" out
complete_line "cartfolio-cli convert photo.jpg " photo.jpg drawing.PNG out
complete_line "cartfolio-cli convert photo.jpg --quality 50 " photo.jpg drawing.PNG out
# After "--" every word is a file, even one that looks like an option.
complete_line "cartfolio-cli probe -- " "${pictures[@]}" out

[ $failures -eq 0 ] || exit 1
echo "ok: the completion offers verbs, options, values and files"
