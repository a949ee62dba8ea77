#!/bin/bash
# Builds the libFuzzer targets with clang in build-fuzz/ and fuzzes one of them.
#   fuzz/run-fuzz.sh NAME [SECONDS [LIBFUZZER-OPTIONS...]]    e.g. fuzz/run-fuzz.sh textfile 600
# Crash inputs land in fuzz/regressions/NAME/. fuzz/corpus/NAME/ holds the seeds and is
# only read; what the fuzzer finds on its way stays in build-fuzz/corpus/NAME/.
# fuzz/NAME.dict, when present, is handed to the fuzzer as its dictionary.
set -euo pipefail
cd "$(dirname "$0")/.."
name=${1:?Aufruf: fuzz/run-fuzz.sh NAME [SEKUNDEN]}; secs=${2:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTW_FUZZ=ON -DTW_SANITIZE=ON \
  -DTW_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build build-fuzz --target "fuzz_$name"
mkdir -p "fuzz/corpus/$name" "fuzz/regressions/$name" "build-fuzz/corpus/$name"
args=(-max_total_time="$secs" -artifact_prefix="fuzz/regressions/$name/" -rss_limit_mb=4096
      -print_final_stats=1)
[[ -f "fuzz/$name.dict" ]] && args+=(-dict="fuzz/$name.dict")
args+=("${@:3}")
exec "build-fuzz/fuzz/fuzz_$name" "${args[@]}" "build-fuzz/corpus/$name" "fuzz/corpus/$name" \
  "fuzz/regressions/$name"
