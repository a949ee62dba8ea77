#!/bin/bash
# A short fuzzing run of every target, so that a reader that starts to fault shows in CI.
#   fuzz/smoke.sh [SECONDS-PER-TARGET]     (30 unless given; TW_FUZZ_SECONDS works too)
# Builds the libFuzzer targets with clang in build-fuzz/ (AddressSanitizer and UBSan) and
# runs each from its seeds in fuzz/corpus/ and the kept crashes in fuzz/regressions/. New
# inputs go to a scratch folder; a crash input is kept in build-fuzz/smoke-crashes/NAME/
# and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-${TW_FUZZ_SECONDS:-30}}
start=$SECONDS
werror=OFF
[[ "${CI:-}" == true ]] && werror=ON
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DTW_FUZZ=ON -DTW_SANITIZE=ON \
  -DTW_BENCH=OFF -DTW_WERROR=$werror -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
targets=()
for src in fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp); targets+=("${name#fuzz_}")
done
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
built=$SECONDS
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=()
for name in "${targets[@]}"; do
  mkdir -p "$scratch/$name" "build-fuzz/smoke-crashes/$name" "fuzz/regressions/$name"
  echo "== fuzz $name (${secs}s)"
  if ! LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt "build-fuzz/fuzz/fuzz_$name" -max_total_time="$secs" -timeout=60 \
      -rss_limit_mb=3072 -artifact_prefix="build-fuzz/smoke-crashes/$name/" -print_final_stats=1 \
      "$scratch/$name" "fuzz/corpus/$name" "fuzz/regressions/$name" >"$scratch/$name.log" 2>&1; then
    tail -n 60 "$scratch/$name.log"
    failed+=("$name")
  else
    grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$scratch/$name.log" || true
  fi
done
echo "fuzz smoke: build $((built - start)) s, runs $((SECONDS - built)) s, ${#targets[@]} targets"
if ((${#failed[@]})); then
  echo "fuzz smoke: faults in ${failed[*]} (inputs in build-fuzz/smoke-crashes/)" >&2
  exit 1
fi
