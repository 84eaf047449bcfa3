#!/bin/sh
# Runs check_accessibility.py on the real program: in an X server (Xvfb) on
# a display of its own and a private D-Bus session, whose accessibility bus
# (at-spi2-core) the program and the check meet on.
# Usage: check_accessibility.sh CARTFOLIO EXAMPLES_DIR
# Exits 77 (skipped) when a package it needs is not installed.
set -u
here=$(dirname "$0")
python=/usr/bin/python3
missing=""
command -v Xvfb >/dev/null 2>&1 || missing="$missing xvfb"
command -v dbus-run-session >/dev/null 2>&1 || missing="$missing dbus"
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi2-core"
"$python" -c 'import pyatspi' >/dev/null 2>&1 || missing="$missing python3-pyatspi"
if [ -n "$missing" ]; then
  echo "skipped: not installed:$missing (bash scripts/install-deps.sh installs them)"
  exit 77
fi

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT INT TERM
# The server picks a free display itself and says which: no other X server
# on the machine can take it meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
DISPLAY=:$(cat "$work/display")
export DISPLAY
# Nothing of a desktop session this may run in: its X authority, its
# accessibility bus.
unset XAUTHORITY AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY
# The session bus starts the accessibility bus when the program or the check
# first asks for it.
dbus-run-session -- "$python" "$here/check_accessibility.py" "$1" "$2" 2>"$work/stderr"
status=$?
[ $status -eq 0 ] || cat "$work/stderr"
exit $status
