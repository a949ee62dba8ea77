#!/bin/bash
# Builds the libFuzzer targets with clang in build-fuzz/ and fuzzes one of them.
#   fuzz/run-fuzz.sh NAME [SECONDS]    e.g. fuzz/run-fuzz.sh textfile 600
# New findings land in fuzz/regressions/NAME/; the corpus grows in fuzz/corpus/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1; secs=${2:-60}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTW_FUZZ=ON -DTW_SANITIZE=ON \
  -DTW_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build build-fuzz --target "fuzz_$name"
mkdir -p "fuzz/corpus/$name" "fuzz/regressions/$name"
build-fuzz/fuzz/fuzz_$name -max_total_time="$secs" -artifact_prefix="fuzz/regressions/$name/" \
  -rss_limit_mb=4096 "fuzz/corpus/$name"
