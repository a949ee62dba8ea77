#!/bin/bash
# Start-up time (until the main window is mapped) and peak memory (VmHWM, read one second after
# mapping) of the real trainer, beside tipp10 and ktouch when they are installed. Every program
# runs on a private X server with a temporary HOME; one warm-up start each, then RUNS starts taken
# round-robin and their median. The size of the first mapped window is printed beside the figures.
# The trainer starts with a stored speech-dispatcher voice twice: without any sound or speech
# service, and as a learner's desktop has it ("Tastwerk+Dienste": PulseAudio and speech-dispatcher
# with its full voice list, from scripts/with-services.sh). With the services, bench_sound then
# measures a key's click to its sound on the sink and Enter on a right line to the next line's
# speech request.
#   bench/startup.sh [BUILD_DIR]        RUNS=10 by default; SERVICES=0 leaves the services out
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${1:-$ROOT/build}
RUNS=${RUNS:-10}
MAPWAIT=$BUILD/bench/map_wait
TASTWERK=$BUILD/bin/Tastwerk
for f in "$MAPWAIT" "$TASTWERK"; do
  [[ -x "$f" ]] || { echo "missing $f: build first (cmake --build build --target Tastwerk map_wait)"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing"; exit 1; }

T=$(mktemp -d "${TMPDIR:-/tmp}/tw-startup.XXXXXX")
xvfb= dbus= services=
cleanup() {
  # The services end with the command they run, which ends once told to.
  [[ -n "$services" ]] && { touch "$T/services.stop"; wait "$services" 2>/dev/null; }
  [[ -n "$dbus" ]] && kill "$dbus" 2>/dev/null
  [[ -n "$xvfb" ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

mkdir -p "$T/home"
export HOME=$T/home XDG_CONFIG_HOME=$T/home/.config XDG_DATA_HOME=$T/home/.local/share \
  XDG_CACHE_HOME=$T/home/.cache GSETTINGS_BACKEND=memory QT_QPA_PLATFORM=xcb
# No sound or speech servers: every program finds none at once.
export PULSE_SERVER=unix:$T/no-pulse SPEECHD_ADDRESS=unix_socket:$T/no-speechd
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$T/display" >"$T/xvfb.log" 2>&1 &
xvfb=$!
for n in $(seq 200); do [[ -s "$T/display" ]] && break; sleep 0.05; done
[[ -s "$T/display" ]] || { echo "Xvfb did not start"; cat "$T/xvfb.log"; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$T/display")
# KDE programs want a session bus.
read -r addr dbus < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd ' ')
export DBUS_SESSION_BUS_ADDRESS=$addr

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# The learner's stored voice, a speech-dispatcher one (written as the trainer's own settings file).
mkdir -p "$XDG_CONFIG_HOME/Tastwerk/Software"
printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tastwerk]\r\n"Stimme"="German (de, speech-dispatcher)"\r\n' \
  >"$XDG_CONFIG_HOME/Tastwerk/Software/Tastwerk.reg"

# Programs to compare: ours first, then ours beside the services, then the peers that are installed.
names=(Tastwerk) cmds=("$TASTWERK") warm=(30000)
if [[ "${SERVICES:-1}" == 1 ]]; then
  "$ROOT/scripts/with-services.sh" bash -c 'env >"$1.tmp" && mv "$1.tmp" "$1"; until [[ -e "$2" ]]; do sleep 0.2; done' _ \
    "$T/services.env" "$T/services.stop" >"$T/services.log" 2>&1 &
  services=$!
  for n in $(seq 400); do [[ -s "$T/services.env" ]] && break; sleep 0.05; done
  svc() { sed -n "s/^$1=//p" "$T/services.env"; }
  if [[ -n "$(svc PULSE_SERVER)" && -n "$(svc SPEECHD_ADDRESS)" ]]; then
    printf '#!/bin/sh\nexec env PULSE_SERVER=%q SPEECHD_ADDRESS=%q %q "$@"\n' \
      "$(svc PULSE_SERVER)" "$(svc SPEECHD_ADDRESS)" "$TASTWERK" >"$T/tastwerk-dienste"
    chmod +x "$T/tastwerk-dienste"
    names+=(Tastwerk+Dienste) cmds+=("$T/tastwerk-dienste") warm+=(30000)
  else
    echo "Tastwerk+Dienste  the services did not start, left out"; cat "$T/services.log"
  fi
fi
for peer in tipp10 ktouch; do
  if command -v "$peer" >/dev/null; then
    # tipp10 fills its database on the first start: the warm-up may take a while.
    names+=("$peer") cmds+=("$(command -v "$peer")") warm+=(60000)
  else
    echo "$peer  not installed (apt-get install tipp10 libqt6sql6-sqlite ktouch), left out"
  fi
done

# start N RUN_ID SETTLE_MS TIMEOUT_MS -> prints "ms kib"; each start gets a fresh runtime folder,
# so no lock or hand-off of an earlier start is left.
start() {
  local dir=$T/run-$2 out
  mkdir -p "$dir" && chmod 700 "$dir"
  out=$(XDG_RUNTIME_DIR=$dir "$MAPWAIT" --settle-ms "$3" --timeout-ms "$4" -- "${cmds[$1]}") || return 1
  sed 's/.*mapped_ms=\([0-9.]*\) vmhwm_kib=\([0-9]*\) window=\([0-9x]*\).*/\1 \2 \3/' <<<"$out"
}

for n in "${!names[@]}"; do
  start "$n" "warm-$n" 3000 "${warm[$n]}" >/dev/null && continue
  ((n == 0)) && { echo "${names[$n]}: no window on the warm-up start"; exit 1; }
  echo "${names[$n]}: no window on the warm-up start, left out"
  unset "names[$n]" "cmds[$n]" "warm[$n]"
done
names=("${names[@]}") cmds=("${cmds[@]}") warm=("${warm[@]}")
# Round-robin, so that load on the machine falls on every program alike.
declare -A ms kib size
for ((i = 1; i <= RUNS; i++)); do
  for n in "${!names[@]}"; do
    read -r m k w < <(start "$n" "$n-$i" 1000 30000) || { echo "${names[$n]}: no window on start $i"; exit 1; }
    ms[$n]+="$m " kib[$n]+="$k " size[$n]=$w
  done
done

for n in "${!names[@]}"; do
  MS[$n]=$(tr ' ' '\n' <<<"${ms[$n]}" | sed '/^$/d' | median)
  MIB[$n]=$(tr ' ' '\n' <<<"${kib[$n]}" | sed '/^$/d' | median | awk '{printf "%.1f", $1/1024}')
  printf '%-9s mapped after %7.1f ms   peak memory %6.1f MiB   window %s   (median of %d; all ms: %s)\n' \
    "${names[$n]}" "${MS[$n]}" "${MIB[$n]}" "${size[$n]}" "$RUNS" "${ms[$n]}"
done
for ((n = 1; n < ${#names[@]}; n++)); do
  awk -v a="${MS[0]}" -v b="${MS[$n]}" -v c="${MIB[0]}" -v d="${MIB[$n]}" -v p="${names[$n]}" \
    'BEGIN {printf "Tastwerk/%s: start-up %.2f, peak memory %.2f\n", p, a/b, c/d}'
done
if [[ "${names[1]:-}" == Tastwerk+Dienste ]]; then
  for ((n = 2; n < ${#names[@]}; n++)); do
    awk -v a="${MS[1]}" -v b="${MS[$n]}" -v p="${names[$n]}" \
      'BEGIN {printf "Tastwerk+Dienste/%s: start-up %.2f\n", p, a/b}'
  done
  # Key to click and Enter to the next line's speech request, on the same sound server.
  if [[ -x "$BUILD/bench/bench_sound" ]]; then
    env PULSE_SERVER="$(svc PULSE_SERVER)" SPEECHD_ADDRESS="$(svc SPEECHD_ADDRESS)" \
      "$BUILD/bench/bench_sound" --benchmark_filter='TypingClick|EnterToSpeech' 2>&1 | grep -E '^BM_' || true
  fi
fi
