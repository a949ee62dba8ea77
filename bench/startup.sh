#!/bin/bash
# Start-up time (until the main window is mapped) and peak memory (VmHWM, read one second after
# mapping) of the real trainer, beside tipp10 and ktouch when they are installed. Every program
# runs on a private X server with a temporary HOME; one warm-up start, then the median of RUNS.
#   bench/startup.sh [BUILD_DIR]        RUNS=10 by default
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
xvfb= dbus=
cleanup() {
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

# measure NAME WARMUP_TIMEOUT_MS PROGRAM [ARGS...] -> sets MS and MIB
measure() {
  local name=$1 warm=$2 i out ms=() kib=()
  shift 2
  # Each start gets a fresh runtime folder, so no lock or hand-off of an earlier start is left.
  mkdir -p "$T/run0" && chmod 700 "$T/run0"
  XDG_RUNTIME_DIR=$T/run0 "$MAPWAIT" --settle-ms 3000 --timeout-ms "$warm" -- "$@" >/dev/null ||
    { echo "$name: no window on the warm-up start" >&2; return 1; }
  for ((i = 1; i <= RUNS; i++)); do
    mkdir -p "$T/run$i" && chmod 700 "$T/run$i"
    out=$(XDG_RUNTIME_DIR=$T/run$i "$MAPWAIT" --settle-ms 1000 -- "$@") ||
      { echo "$name: no window on start $i" >&2; return 1; }
    ms+=("$(sed 's/.*mapped_ms=\([0-9.]*\).*/\1/' <<<"$out")")
    kib+=("$(sed 's/.*vmhwm_kib=\([0-9]*\).*/\1/' <<<"$out")")
  done
  MS=$(printf '%s\n' "${ms[@]}" | median)
  MIB=$(printf '%s\n' "${kib[@]}" | median | awk '{printf "%.1f", $1/1024}')
  printf '%-9s mapped after %7.1f ms   peak memory %6.1f MiB   (median of %d; all ms: %s)\n' \
    "$name" "$MS" "$MIB" "$RUNS" "${ms[*]}"
}

measure Tastwerk 30000 "$TASTWERK"
OUR_MS=$MS OUR_MIB=$MIB
for peer in tipp10 ktouch; do
  if ! command -v "$peer" >/dev/null; then
    echo "$peer  not installed (apt-get install tipp10 libqt6sql6-sqlite ktouch), left out"
    continue
  fi
  # tipp10 fills its database on the first start: the warm-up may take a while.
  if measure "$peer" 60000 "$(command -v "$peer")"; then
    awk -v a="$OUR_MS" -v b="$MS" -v c="$OUR_MIB" -v d="$MIB" -v p="$peer" \
      'BEGIN {printf "Tastwerk/%s: start-up %.2f, peak memory %.2f\n", p, a/b, c/d}'
  fi
done
