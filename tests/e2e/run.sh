#!/usr/bin/env bash
# End-to-end run: starts a private X server, a private D-Bus session with the accessibility bus, and
# drives the real program through AT-SPI as a user of a screen reader would.
#
#   tests/e2e/run.sh PATH/TO/tamra [SCREENSHOT_DIR]
#
# Needs the Debian packages: python3-pyatspi at-spi2-core dbus xvfb xauth imagemagick.
# Screenshots go to SCREENSHOT_DIR (default: a temporary folder). Exits non-zero on any failure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
binary=${1:?usage: run.sh PATH/TO/tamra [SCREENSHOT_DIR]}
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
[ -x "$binary" ] || { echo "e2e: no executable at $binary"; exit 2; }

# Debian's interpreter: the accessibility bindings are packaged for it, not for other installs.
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
missing=()
"$python" -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
[ -x "$launcher" ] || missing+=(at-spi2-core)
command -v dbus-daemon >/dev/null || missing+=(dbus)
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v import >/dev/null || missing+=(imagemagick)
if [ ${#missing[@]} -gt 0 ]; then
    echo "e2e: missing packages; install with: apt-get install -y ${missing[*]}"
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tamra-e2e.XXXXXX")
shots=${2:-$work/shots}
mkdir -p "$shots"
xvfb_pid=
bus_pid=
launcher_pid=
cleanup() {
    # Only what this script started, newest first.
    [ -n "$launcher_pid" ] && kill "$launcher_pid" 2>/dev/null || true
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    if [ "${E2E_KEEP:-0}" = 1 ] || [ "$status" != 0 ]; then echo "e2e: work folder kept: $work"; else rm -rf "$work"; fi
}
status=1
trap cleanup EXIT
trap 'exit 130' INT TERM

# Everything the session writes stays in the work folder, whoever runs it.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# The X server picks a free display itself and tells which.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "e2e: the X server did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

dbus-daemon --session --nofork --nopidfile --print-address=4 4>"$work/bus.address" 2>"$work/dbus.log" &
bus_pid=$!
for _ in $(seq 50); do [ -s "$work/bus.address" ] && break; sleep 0.1; done
[ -s "$work/bus.address" ] || { echo "e2e: the D-Bus session did not start"; cat "$work/dbus.log"; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
"$launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
launcher_pid=$!

export TAMRA_E2E_WORK=$work TAMRA_E2E_SHOTS=$shots
echo "e2e: display $DISPLAY, work folder $work, screenshots $shots"
# The scenarios bound every wait themselves; this only guards against a hang of the tools.
status=0
timeout --kill-after=10 240 "$python" -B -u "$here/scenarios.py" "$binary" || status=$?
exit $status
