#!/bin/bash
# Reading speed and memory of text files and RTF documents against peer tools, in one run:
# generated UTF-8 (with and without mark), Windows-1252 and UTF-16 files read by us and
# converted to UTF-16 by iconv; a 1 MB RTF document read by us, pandoc and unrtf; 20 MB by us.
#   bench/compare-text.sh [BUILD_DIR]        (TEXT_MB=100 sets the size of the text files)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
bin=$build/bench/bench_textfile
cmake --build "$build" --target bench_textfile >/dev/null
mb=${TEXT_MB:-100}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# "SECONDS PEAK_MB" of a command (output discarded): the best of five runs in CPU time
# (user + system; on a shared machine steadier than the wall clock) and the largest
# resident size. Without /usr/bin/time: wall clock, peak from /proc while it runs.
measure() {
  local best="" peak=0 t m
  for _ in 1 2 3 4 5; do
    if [[ -x /usr/bin/time ]]; then
      /usr/bin/time -o "$tmp/time" -f '%U %S %M' "$@" >/dev/null 2>&1
      read -r t m < <(awk '{ print $1 + $2, $3 / 1024 }' "$tmp/time")
    else
      local s e pid h
      s=$(date +%s%N); "$@" >/dev/null 2>&1 & pid=$!; m=0
      while kill -0 "$pid" 2>/dev/null; do
        h=$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || echo 0)
        m=$(awk -v a="$h" -v b="$m" 'BEGIN { print (a > b) ? a : b }'); sleep 0.005
      done
      wait "$pid" || true; e=$(date +%s%N); t=$(awk -v n=$((e - s)) 'BEGIN { print n / 1e9 }')
    fi
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    peak=$(awk -v a="$m" -v b="$peak" 'BEGIN { print (a > b) ? a : b }')
  done
  awk -v s="$best" -v p="$peak" 'BEGIN { if (s < 0.005) s = 0.005; printf "%.3f %.1f\n", s, p }'
}

mbs() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.1f", b / 1048576 / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b / a }'; }  # time of b / time of a

printf '%-8s %7s | %8s %7s %6s %6s | %9s %6s | %9s %6s\n' kind size_MB ours_s MB/s peakMB peak/sz \
  'iconv>null' ratio 'iconv>file' ratio
for kind in utf8 utf8bom ansi utf16; do
  f=$tmp/$kind.txt
  "$bin" --make "$kind" "$f" "$mb"
  case $kind in
    ansi) from=WINDOWS-1252 ;;
    utf16) from=UTF-16 ;;
    *) from=UTF-8 ;;
  esac
  size=$(stat -c %s "$f")
  cat "$f" >/dev/null # everyone reads from the page cache
  read -r ours peak < <(measure "$bin" --read "$f")
  read -r null _ < <(measure iconv -f "$from" -t UTF-16LE "$f")
  read -r tofile _ < <(measure iconv -f "$from" -t UTF-16LE -o "$tmp/out" "$f")
  rm -f "$tmp/out"
  printf '%-8s %7.1f | %8s %7s %6s %6s | %9s %6s | %9s %6s\n' "$kind" \
    "$(awk -v b="$size" 'BEGIN { print b / 1048576 }')" "$ours" "$(mbs "$size" "$ours")" "$peak" \
    "$(awk -v p="$peak" -v b="$size" 'BEGIN { printf "%.2f", p * 1048576 / b }')" \
    "$(mbs "$size" "$null")" "$(ratio "$ours" "$null")x" "$(mbs "$size" "$tofile")" "$(ratio "$ours" "$tofile")x"
  rm -f "$f"
done
echo "(MB/s of CPU time; ratio = our throughput / iconv's, goal >= 2x; peak/sz goal < 4."
echo " iconv>null converts into a small reused buffer; we and iconv>file hold the whole text.)"
echo

"$bin" --make rtf "$tmp/doc1.rtf" 1
"$bin" --make rtf "$tmp/doc20.rtf" 20
s1=$(stat -c %s "$tmp/doc1.rtf"); s20=$(stat -c %s "$tmp/doc20.rtf")
printf '%-26s %9s %9s %9s\n' "RTF reader" cpu_s MB/s peak_MB
row() {
  local t p
  read -r t p < <(measure "${@:3}")
  printf '%-26s %9s %9s %9s\n' "$1" "$t" "$(mbs "$2" "$t")" "$p"
}
row "ours 1 MB" "$s1" "$bin" --read "$tmp/doc1.rtf"
command -v pandoc >/dev/null && row "pandoc -t plain 1 MB" "$s1" pandoc -f rtf -t plain "$tmp/doc1.rtf"
# unrtf writes the pictures it finds into the current folder.
command -v unrtf >/dev/null && (cd "$tmp" && row "unrtf --text 1 MB" "$s1" unrtf --text "$tmp/doc1.rtf")
row "ours 20 MB" "$s20" "$bin" --read "$tmp/doc20.rtf"
echo "(goal: >= 100 MB/s at both sizes; peak < 4x the file size above the program's base of"
: >"$tmp/empty"
echo " $(measure "$bin" --read "$tmp/empty" | cut -d' ' -f2) MB; the 1 MB figure is mostly program start)"
echo
"$bin" --benchmark_filter='Utf8Check|RtfToPlainText' --benchmark_min_time=0.5 2>/dev/null | grep BM_
echo "(goal: UTF-8 check >= 1 GB/s)"
