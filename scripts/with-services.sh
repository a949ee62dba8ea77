#!/bin/bash
# Runs a command with private sound, speech and braille services, all in a temporary folder:
# PulseAudio with a null sink ("nullsink", monitor "nullsink.monitor"), speech-dispatcher with
# espeak-ng (its detailed log, which names the voice of every text it speaks, is $TW_SPEECH_LOG),
# brltty with its virtual driver and a stand-in display whose shown lines go to $TW_BRAILLE_LOG.
# A service that cannot start is left out. Everything stops when the command ends.
#   scripts/with-services.sh COMMAND [ARGS...]
set -uo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
B=$(mktemp -d "${TMPDIR:-/tmp}/tw-services.XXXXXX")
pids=()
brlapi_socket=
cleanup() {
  local p n
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  # brltty may ignore the polite request
  for n in $(seq 60); do
    alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    ((alive)) || break
    sleep 0.05
  done
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  [[ -n "$brlapi_socket" ]] && rm -f "$brlapi_socket" "$(dirname "$brlapi_socket")/.$(basename "$brlapi_socket")"
  rm -rf "$B"
} 2>/dev/null # speech-dispatcher at its most detailed log level aborts when told to stop
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

wait_for() { # seconds, test command...
  local n=$(( $1 * 20 )); shift
  while ((n-- > 0)); do "$@" >/dev/null 2>&1 && return 0; sleep 0.05; done
  return 1
}

mkdir -p "$B/run" "$B/home" && chmod 700 "$B/run"
export XDG_RUNTIME_DIR=$B/run GSETTINGS_BACKEND=memory

# Sound server
if command -v pulseaudio >/dev/null; then
  HOME=$B/home PULSE_STATE_PATH=$B/pa-state PULSE_RUNTIME_PATH=$B/run/pulse \
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --system=no \
    --log-target=file:"$B/pa.log" \
    --load="module-null-sink sink_name=nullsink rate=48000" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$B/run/pulse/native" \
    --load=module-always-sink >/dev/null 2>&1 &
  pids+=($!)
  export PULSE_SERVER=unix:$B/run/pulse/native
  if wait_for 10 pactl info; then
    pactl set-default-sink nullsink >/dev/null 2>&1
  else
    echo "with-services: PulseAudio did not start" >&2
    unset PULSE_SERVER
  fi
fi

# Speech service
if command -v speech-dispatcher >/dev/null; then
  cp -r /etc/speech-dispatcher "$B/spdconf"
  if [[ -n "${PULSE_SERVER:-}" ]]; then
    echo 'AudioOutputMethod "pulse"' >>"$B/spdconf/speechd.conf"
  else
    echo 'AudioOutputMethod "libao"' >>"$B/spdconf/speechd.conf"
    echo 'default_driver=null' >"$B/home/.libao"
  fi
  printf 'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\nDefaultLanguage "de"\n' \
    >>"$B/spdconf/speechd.conf"
  mkdir -p "$B/spdlog"
  HOME=$B/home speech-dispatcher -s -t 0 -l 5 -C "$B/spdconf" -L "$B/spdlog" -c unix_socket \
    -S "$B/speechd.sock" >/dev/null 2>&1 &
  pids+=($!)
  export SPEECHD_ADDRESS=unix_socket:$B/speechd.sock
  if wait_for 10 test -S "$B/speechd.sock"; then
    export TW_SPEECH_LOG=$B/spdlog/speech-dispatcher.log
  else
    echo "with-services: speech-dispatcher did not start" >&2
  fi
fi

# Braille: brltty's virtual driver with a stand-in display
if command -v brltty >/dev/null && command -v python3 >/dev/null; then
  for n in $(shuf -i 20-99); do [[ -e /var/lib/BrlAPI/$n ]] || break; done
  mkdir -p "$B/brltty"
  brltty -n -e -q -b vr -d "server:$B/vr.sock" -s no -x no -p none -m none \
    -A "auth=none,host=:$n" -W "$B/brltty" -f /dev/null >"$B/brltty.log" 2>&1 &
  pids+=($!)
  brlapi_socket=/var/lib/BrlAPI/$n
  export TW_BRAILLE_LOG=$B/braille.log
  : >"$TW_BRAILLE_LOG"
  if wait_for 10 test -S "$B/vr.sock"; then
    python3 "$HERE/braille-display.py" "$B/vr.sock" "$TW_BRAILLE_LOG" &
    pids+=($!)
    export BRLAPI_HOST=:$n BRLAPI_AUTH=none
    wait_for 10 test -S "/var/lib/BrlAPI/$n" || echo "with-services: BrlAPI did not start" >&2
  else
    echo "with-services: brltty did not start" >&2
    unset TW_BRAILLE_LOG
  fi
fi

"$@"
