#!/bin/sh
# The menu entry passes desktop-file-validate with neither errors nor
# warnings (hints are only suggestions).
#   check_desktop_file.sh FILE.desktop
# Exits 77 (skipped) when desktop-file-validate is missing.
if ! command -v desktop-file-validate >/dev/null 2>&1; then
  echo "SKIP: desktop-file-validate not found (Debian: desktop-file-utils)"
  exit 77
fi
report=$(desktop-file-validate "$1" 2>&1)
status=$?
[ -n "$report" ] && echo "$report"
if [ $status -ne 0 ] || echo "$report" | grep -q -E '(error|warning):'; then
  echo "FAIL: $1 does not validate"
  exit 1
fi
echo "ok: $1"
