#!/bin/bash
# The real trainer beside a real Orca, as a blind learner runs it: a private X server with a
# window manager, session bus, accessibility bus, sound server (speech and the trainer's sounds on
# two sinks), speech-dispatcher with its detailed log, brltty with a stand-in display, then Orca
# with fresh settings, then the trainer driven by keys (orca.py). Nothing of the user's is touched.
#   tests/live/orca.sh PATH/TO/Tastwerk OUTPUT_DIR
# Exit 77 (skip) when a tool is missing, unless CI=true.
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
PROGRAM=$(realpath "$1")
OUT=$(realpath -m "$2")
PY=/usr/bin/python3

missing=()
for tool in Xvfb xdotool openbox orca dbus-daemon pulseaudio pactl speech-dispatcher brltty; do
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
T=$(mktemp -d "${TMPDIR:-/tmp}/tw-orca.XXXXXX")
pids=()
brlapi_socket=
ours() { # processes of this run, also those the buses started for it (found by its folder)
  grep -laF "XDG_RUNTIME_DIR=$T/run" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | grep -vx -e "$$" -e "$BASHPID"
}
cleanup() {
  local p n i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  for p in $(ours); do kill "$p" 2>/dev/null; done
  for n in $(seq 40); do
    alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    ((alive)) || break
    sleep 0.05
  done
  for p in "${pids[@]}" $(ours); do kill -9 "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  [[ -n "$brlapi_socket" ]] && rm -f "$brlapi_socket" "$(dirname "$brlapi_socket")/.$(basename "$brlapi_socket")"
  # Keep the logs for a failed run.
  cp -f "$T/spdlog/speech-dispatcher.log" "$OUT/speech-dispatcher.log" 2>/dev/null
  cp -f "$T/braille.log" "$OUT/braille.log" 2>/dev/null
  rm -rf "$T"
} 2>/dev/null
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

wait_for() { # seconds, test command...
  local n=$(($1 * 20)); shift
  while ((n-- > 0)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  return 1
}
start() { # log name, command...
  local log=$1; shift
  "$@" >"$T/$log.log" 2>&1 &
  pids+=($!)
}
fail() {
  echo "orca session: $*"
  exit 1
}

mkdir -p "$T/home" "$T/config" "$T/data" "$T/cache" "$T/state" "$T/run" "$T/spdlog" "$T/brltty"
chmod 700 "$T/run"
export HOME=$T/home XDG_CONFIG_HOME=$T/config XDG_DATA_HOME=$T/data XDG_CACHE_HOME=$T/cache \
  XDG_STATE_HOME=$T/state XDG_RUNTIME_DIR=$T/run
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER PULSE_SERVER SPEECHD_ADDRESS BRLAPI_HOST \
  TW_SPEECH_LOG TW_BRAILLE_LOG
# German, as the learner hears it, where the locale can be built.
mkdir -p "$T/locale"
if localedef -i de_DE -f UTF-8 "$T/locale/de_DE.UTF-8" >/dev/null 2>&1 || [[ -d "$T/locale/de_DE.UTF-8" ]]; then
  export LOCPATH=$T/locale LANG=de_DE.UTF-8 LANGUAGE=de_DE:de
else
  export LANG=C.UTF-8
fi

# X with a window manager (Alt+F4 and activation as on a desktop).
for attempt in 1 2 3 4 5; do
  for n in $(shuf -i 100-899); do [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] || break; done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset -r >"$T/xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  if wait_for 10 xdotool getdisplaygeometry; then pids+=($xvfb); break; fi
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null
  xvfb=
done
[[ -n "${xvfb:-}" ]] || fail "Xvfb did not start: $(cat "$T/xvfb.log")"
start openbox openbox --sm-disable

# Session bus, settings, accessibility bus.
start dbus dbus-daemon --config-file=/usr/share/dbus-1/session.conf --nofork --address="unix:path=$T/run/bus"
export DBUS_SESSION_BUS_ADDRESS=unix:path=$T/run/bus
wait_for 10 test -S "$T/run/bus" || fail "session bus did not start"
if [[ -x /usr/libexec/dconf-service ]]; then export GSETTINGS_BACKEND=dconf; else export GSETTINGS_BACKEND=memory; fi
gsettings set org.gnome.desktop.interface toolkit-accessibility true 2>/dev/null
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true 2>/dev/null
start atspi /usr/libexec/at-spi-bus-launcher --launch-immediately
wait_for 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
  fail "accessibility bus did not start"

# Sound: the trainer's sounds on "nullsink", speech on "speechsink".
start pulse env PULSE_STATE_PATH="$T/pa-state" PULSE_RUNTIME_PATH="$T/run/pulse" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --system=no --log-target=file:"$T/pa.log" \
  --load="module-null-sink sink_name=nullsink rate=48000" \
  --load="module-null-sink sink_name=speechsink rate=48000" \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$T/run/pulse/native" --load=module-always-sink
export PULSE_SERVER=unix:$T/run/pulse/native
wait_for 20 pactl info || fail "PulseAudio did not start"
pactl set-default-sink nullsink

# Speech, with a log that names each client, text, priority and cancel.
cp -r /etc/speech-dispatcher "$T/spdconf"
printf 'AudioOutputMethod "pulse"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\nDefaultLanguage "de"\n' \
  >>"$T/spdconf/speechd.conf"
start speechd env PULSE_SINK=speechsink speech-dispatcher -s -t 0 -l 5 -C "$T/spdconf" -L "$T/spdlog" \
  -c unix_socket -S "$T/speechd.sock"
export SPEECHD_ADDRESS=unix_socket:$T/speechd.sock
wait_for 20 test -S "$T/speechd.sock" || fail "speech-dispatcher did not start"
export TW_SPEECH_LOG=$T/spdlog/speech-dispatcher.log

# Braille: brltty's virtual driver and a stand-in display.
for n in $(shuf -i 20-99); do [[ -e /var/lib/BrlAPI/$n ]] || break; done
start brltty brltty -n -e -q -b vr -d "server:$T/vr.sock" -s no -x no -p none -m none \
  -A "auth=none,host=:$n" -W "$T/brltty" -f /dev/null
brlapi_socket=/var/lib/BrlAPI/$n
export TW_BRAILLE_LOG=$T/braille.log
: >"$TW_BRAILLE_LOG"
wait_for 20 test -S "$T/vr.sock" || fail "brltty did not start: $(cat "$T/brltty.log")"
start display "$PY" "$ROOT/scripts/braille-display.py" "$T/vr.sock" "$TW_BRAILLE_LOG"
export BRLAPI_HOST=:$n BRLAPI_AUTH=none
wait_for 20 test -S "/var/lib/BrlAPI/$n" || fail "BrlAPI did not start"

echo "services up after ${SECONDS} s"
# Orca with fresh settings; ready when it speaks.
start orca orca --replace
wait_for 90 grep -q "Queueing message" "$TW_SPEECH_LOG" || fail "Orca did not speak: $(tail -5 "$T/orca.log")"
echo "Orca speaks after ${SECONDS} s"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb PYTHONDONTWRITEBYTECODE=1
"$PY" "$HERE/orca.py" "$PROGRAM" "$OUT"
