#!/bin/bash
# Line conversion against fold -s and fmt on the same German text, in one run.
#   bench/compare-convert.sh [MB ...]     default: 1 100
# Prints throughput (MB of input per second, best of several runs), the ratios
# and the peak memory of tastwerk-cli relative to the input size.
# fold and fmt count bytes, not characters, so their lines differ from ours
# wherever umlauts occur: compare speed, not output.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}
CLI=$BUILD_DIR/bin/tastwerk-cli
cmake --build "$BUILD_DIR" --target tastwerk-cli >/dev/null
[[ -x /usr/bin/time ]] || { echo "GNU time (Paket time) fehlt" >&2; exit 1; }

SIZES=("$@")
((${#SIZES[@]})) || SIZES=(1 100)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# One megabyte of German prose: paragraphs of lines of about 70 characters, blank
# lines between them, umlauts, ß and typographic quotes. Larger sizes repeat it.
awk 'BEGIN {
  srand(1904)
  # Common words first; umlauts and ß about as often as in German prose
  # (roughly one in sixty characters), a few „quotes“ and ellipses.
  n = split("der die und in den von zu das mit sich des auf ist im dem nicht ein " \
            "eine als auch es an werden aus er hat dass sie nach wird bei einer um " \
            "am sind noch wie einem einen so zum war haben nur oder aber vor zur " \
            "bis mehr durch man sein wurde sei Jahr Zeit Stadt Kinder Schule Weg " \
            "Lehrerin Schüler Tastatur Zeile Wörter schreiben lesen Übung heute " \
            "morgen Abend Fenster Garten Straße über für können müssen wäre " \
            "„Zitat“ Donaudampfschifffahrtsgesellschaft Bahn-Haltestelle 1904 " \
            "z.B. usw. Köln Berlin Hamburg Sommer Winter Wasser Haus Buch Tisch", w, " ")
  out = 0; line = ""
  while (out < 1048576) {
    word = w[int(rand() * n) + 1]
    if (rand() < 0.08) word = word ","
    if (rand() < 0.07) word = word "."
    if (rand() < 0.003) word = word "…"
    if (length(line) + length(word) + 1 > 70) {
      print line; out += length(line) + 1; line = ""
      if (rand() < 0.15) { print ""; out += 1 }
    }
    line = (line == "") ? word : line " " word
  }
  print line
}' > "$WORK/1mb.txt"

# best_of REPS OUT CMD... : "wall cpu" (seconds) of the run with the least CPU
# time (user + system); on a busy machine CPU time is the steadier figure.
best_of() {
  local reps=$1 out=$2; shift 2
  local best="" wall user sys cpu bestcpu=999999
  local TIMEFORMAT='%3R %3U %3S'
  for ((r = 0; r < reps; r++)); do
    read -r wall user sys < <({ time "$@" >"$out"; } 2>&1 | tail -1)
    cpu=$(echo "$user + $sys" | bc -l)
    if (($(echo "$cpu < $bestcpu" | bc -l))); then bestcpu=$cpu; best="$wall $cpu"; fi
  done
  echo "$best"
}

rate() { if (($(echo "$2 > 0" | bc -l))); then echo "$1 / $2" | bc -l; else echo 0; fi; }

printf '%-8s %-24s %9s %9s %10s %10s\n' "Größe" "Programm" "s Uhr" "s CPU" "MB/s Uhr" "MB/s CPU"
for mb in "${SIZES[@]}"; do
  IN=$WORK/in-$mb.txt
  : >"$IN"
  for ((i = 0; i < mb; i++)); do cat "$WORK/1mb.txt" >>"$IN"; done
  bytes=$(stat -c %s "$IN")
  mbytes=$(echo "$bytes / 1048576" | bc -l)
  reps=$((mb >= 50 ? 5 : 20))
  cat "$IN" >/dev/null # warm the page cache
  read -r w_ours c_ours <<<"$(best_of $reps /dev/null \
    "$CLI" umwandeln --breite 60 --titel Benchmark --format utf8 "$IN" "$WORK/ours.out")"
  read -r w_fold c_fold <<<"$(best_of $reps "$WORK/fold.out" fold -s -w 60 "$IN")"
  read -r w_fmt c_fmt <<<"$(best_of $reps "$WORK/fmt.out" fmt -w 60 "$IN")"
  kb_ours=$(/usr/bin/time -f %M "$CLI" umwandeln --breite 60 --titel Benchmark --format utf8 "$IN" "$WORK/ours.out" 2>&1 >/dev/null | tail -1)
  for row in "tastwerk-cli umwandeln:$w_ours:$c_ours" "fold -s -w 60:$w_fold:$c_fold" "fmt -w 60:$w_fmt:$c_fmt"; do
    IFS=: read -r name w c <<<"$row"
    printf '%-8s %-24s %9.3f %9.3f %10.1f %10.1f\n' "${mb} MB" "$name" "$w" "$c" \
      "$(rate "$mbytes" "$w")" "$(rate "$mbytes" "$c")"
  done
  printf '%-8s Tempo gegen fold -s: %.2fx (Uhr), %.2fx (CPU); gegen fmt: %.2fx (Uhr), %.2fx (CPU)\n' "${mb} MB" \
    "$(rate "$w_fold" "$w_ours")" "$(rate "$c_fold" "$c_ours")" "$(rate "$w_fmt" "$w_ours")" "$(rate "$c_fmt" "$c_ours")"
  printf '%-8s Spitzenspeicher tastwerk-cli: %.1f MB = %.2fx der Eingabe\n' "${mb} MB" \
    "$(echo "$kb_ours / 1024" | bc -l)" "$(echo "$kb_ours * 1024 / $bytes" | bc -l)"
  rm -f "$IN"
done
