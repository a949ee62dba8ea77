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
  n = split("der die das und ist nicht Über über Äpfel Straße größer schön Mädchen " \
            "Häuser Bücher fährt läuft hören Tür Weg zwischen während Fußgänger " \
            "„Zitat“ Sonnenschein Donaudampfschifffahrtsgesellschaft heute morgen " \
            "Lehrerin Schüler tippen Tastatur Zeile Wörter schreiben lesen Übung " \
            "Bahn-Haltestelle 1904 z. B. usw. Köln München Käse Öl Ärger grün", w, " ")
  out = 0; line = ""
  while (out < 1048576) {
    word = w[int(rand() * n) + 1]
    if (rand() < 0.08) word = word ","
    if (rand() < 0.07) word = word "."
    if (length(line) + length(word) + 1 > 70) {
      print line; out += length(line) + 1; line = ""
      if (rand() < 0.15) { print ""; out += 1 }
    }
    line = (line == "") ? word : line " " word
  }
  print line
}' > "$WORK/1mb.txt"

now() { date +%s.%N; }
# best_of REPS CMD... : best wall time in seconds
best_of() {
  local reps=$1; shift
  local best=999999 t0 t1 d
  for ((r = 0; r < reps; r++)); do
    t0=$(now); "$@"; t1=$(now)
    d=$(echo "$t1 - $t0" | bc -l)
    if (($(echo "$d < $best" | bc -l))); then best=$d; fi
  done
  echo "$best"
}

ours() { "$CLI" umwandeln --breite 60 --titel Benchmark --format utf8 "$1" "$WORK/ours.out"; }
fold_s() { fold -s -w 60 "$1" >"$WORK/fold.out"; }
fmt_w() { fmt -w 60 "$1" >"$WORK/fmt.out"; }

printf '%-8s %-28s %10s %10s\n' "Größe" "Programm" "s (best)" "MB/s"
for mb in "${SIZES[@]}"; do
  IN=$WORK/in-$mb.txt
  : >"$IN"
  for ((i = 0; i < mb; i++)); do cat "$WORK/1mb.txt" >>"$IN"; done
  bytes=$(stat -c %s "$IN")
  mbytes=$(echo "$bytes / 1048576" | bc -l)
  reps=$((mb >= 50 ? 3 : 20))
  cat "$IN" >/dev/null # warm the page cache
  t_ours=$(best_of $reps ours "$IN")
  t_fold=$(best_of $reps fold_s "$IN")
  t_fmt=$(best_of $reps fmt_w "$IN")
  for row in "tastwerk-cli umwandeln:$t_ours" "fold -s -w 60:$t_fold" "fmt -w 60:$t_fmt"; do
    t=${row##*:}
    printf '%-8s %-28s %10.3f %10.1f\n' "${mb} MB" "${row%%:*}" "$t" "$(echo "$mbytes / $t" | bc -l)"
  done
  peak_kb=$(/usr/bin/time -f %M "$CLI" umwandeln --breite 60 --titel Benchmark --format utf8 "$IN" "$WORK/ours.out" 2>&1 >/dev/null | tail -1)
  printf '%-8s Geschwindigkeit gegen fold -s: %.2fx, gegen fmt: %.2fx\n' "${mb} MB" \
    "$(echo "$t_fold / $t_ours" | bc -l)" "$(echo "$t_fmt / $t_ours" | bc -l)"
  printf '%-8s Spitzenspeicher tastwerk-cli: %.1f MB = %.2fx der Eingabe\n' "${mb} MB" \
    "$(echo "$peak_kb / 1024" | bc -l)" "$(echo "$peak_kb * 1024 / $bytes" | bc -l)"
  rm -f "$IN"
done
