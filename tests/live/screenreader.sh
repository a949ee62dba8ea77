#!/bin/bash
# Runs the real trainer on a private X server with its own session and accessibility bus, and
# drives it as a blind learner would (screenreader.py, or the walk-through named third). Nothing of the user's is touched: HOME,
# the XDG folders and the runtime folder are temporary. Under scripts/with-services.sh it also
# listens to what is spoken and shown in braille; without those services that part is skipped.
#   tests/live/screenreader.sh PATH/TO/Tastwerk OUTPUT_DIR [WALK.py]
# Exit 77 (skip) when a tool is missing, unless CI=true.
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PROGRAM=$(realpath "$1")
OUT=$(realpath -m "$2")
WALK=${3:-screenreader.py}
PY=/usr/bin/python3

missing=()
for tool in Xvfb xdotool import dbus-run-session setxkbmap; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[[ -x /usr/libexec/at-spi-bus-launcher ]] || missing+=(at-spi-bus-launcher)
"$PY" -c 'import pyatspi' 2>/dev/null || missing+=(pyatspi)
if ((${#missing[@]})); then
  echo "missing: ${missing[*]}"
  [[ "${CI:-}" == true ]] && exit 1
  exit 77
fi

if [[ -n "${TW_LIVE_SKIP:-}" ]]; then
  echo "skipped: $TW_LIVE_SKIP"
  exit 77
fi

mkdir -p "$OUT"
rm -f "$OUT"/screenshot*.png
T=$(mktemp -d "${TMPDIR:-/tmp}/tw-live.XXXXXX")
xvfb=
session=
alive() { # any of the session's group or the X server still there?
  { [[ -n "$session" ]] && kill -0 -- -"$session" 2>/dev/null; } || { [[ -n "$xvfb" ]] && kill -0 "$xvfb" 2>/dev/null; }
}
cleanup() {
  # The session's process group holds dbus-daemon, the accessibility bus and the trainer.
  [[ -n "$session" ]] && kill -- -"$session" 2>/dev/null
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  for n in $(seq 40); do alive || break; sleep 0.05; done
  [[ -n "$session" ]] && kill -9 -- -"$session" 2>/dev/null
  [[ -n "$xvfb" ]] && { kill -9 "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mkdir -p "$T/home" "$T/config" "$T/data" "$T/cache" "$T/state" "$T/run"
chmod 700 "$T/run"
export HOME=$T/home XDG_CONFIG_HOME=$T/config XDG_DATA_HOME=$T/data XDG_CACHE_HOME=$T/cache \
  XDG_STATE_HOME=$T/state XDG_RUNTIME_DIR=$T/run GSETTINGS_BACKEND=memory
# Without these the sound and speech clients might spawn their own servers under the temporary HOME.
export PULSE_SERVER=${PULSE_SERVER:-unix:$T/no-pulse} SPEECHD_ADDRESS=${SPEECHD_ADDRESS:-unix_socket:$T/no-speechd}
export PYTHONDONTWRITEBYTECODE=1 NO_AT_BRIDGE=0 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER

# A display number of our own, away from the low ones other X servers on this machine take; a
# server that loses a race for its number exits, and the next number is tried.
for attempt in 1 2 3 4 5; do
  for n in $(shuf -i 100-899); do [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break; done
  # -noreset: the server would reset when our probe disconnects, refusing the program for a moment.
  # -r: a key held down for long, as xdotool's keys can be under load, must not repeat.
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -r >"$T/xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  for i in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || break
    xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
    sleep 0.05
  done
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  xvfb=
done
if [[ -z "$xvfb" ]]; then
  echo "Xvfb did not start:"; cat "$T/xvfb.log"
  exit 1
fi

setsid dbus-run-session -- "$PY" "$HERE/$WALK" "$PROGRAM" "$OUT" &
session=$!
wait "$session"
rc=$?
if ((rc)) && ! kill -0 "$xvfb" 2>/dev/null; then
  echo "Xvfb on $DISPLAY ended during the run:"; cat "$T/xvfb.log"
fi
exit $rc
