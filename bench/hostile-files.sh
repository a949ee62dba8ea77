#!/bin/bash
# Peak memory of tastwerk-cli on hostile and on real-sized training files, as a multiple of
# the file's size: bare line breaks (the costly case before the line limit), a file just at
# the line limit, 50 MB of line breaks (refused unread), a real 16 MB text just below the
# size limit. The trainer's loader is measured through "inhalt", which loads an area as the
# trainer does; "datei" also builds its report.
#   bench/hostile-files.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cli=$build/bin/tastwerk-cli
cmake --build "$build" --target tastwerk-cli >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 - "$tmp" <<'PY'
import sys
d = sys.argv[1]
open(d + '/lf-limit.txt', 'wb').write(b'T\n' + b'\n' * 199999)
open(d + '/lf-2mb.txt', 'wb').write(b'T\n' + b'\n' * (2 << 20))
open(d + '/lf-50mb.txt', 'wb').write(b'T\n' + b'\n' * (50 << 20))
line = (b'Zeile mit etwas Text ' * 5)[:98] + b'\r\n'
open(d + '/real-16mb.txt', 'wb').write(b'T\r\n' + line * (((16 << 20) - 3) // len(line)))
PY
printf '%-16s %-14s %10s %10s %8s\n' Datei Befehl "Eingabe-MB" "Spitze-MB" Faktor
for f in lf-limit lf-2mb lf-50mb real-16mb; do
  file=$tmp/$f.txt
  mkdir -p "$tmp/area-$f/B" && cp "$file" "$tmp/area-$f/B/" && printf '0 B\r\n1 B\r\n' >"$tmp/area-$f/b.kat"
  size=$(stat -c %s "$file")
  for cmd in "inhalt $tmp/area-$f" "datei $file" "datei --json $file"; do
    /usr/bin/time -o "$tmp/peak" -f '%M' "$cli" $cmd >/dev/null 2>&1 || true
    peak=$(tail -1 "$tmp/peak")
    read -r -a words <<<"$cmd"
    label=${words[0]}; [[ ${words[1]} == --json ]] && label="datei --json"
    awk -v n="$f" -v c="$label" -v s="$size" -v p="$peak" \
      'BEGIN { printf "%-16s %-14s %10.2f %10.1f %8.1f\n", n, c, s / 1048576, p / 1024, p * 1024 / s }'
  done
done
