#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time: fuzz.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
"$root/scripts/setup.sh"
dir="$root/build-fuzz"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$dir" -DZENTAK_FUZZ=ON -DZENTAK_TESTS=OFF \
  -DZENTAK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
shopt -s nullglob
targets=("$dir"/fuzz/*)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi
passed=0
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  seeds="$root/tests/fuzz-seeds/$name"
  echo "fuzzing $name for ${seconds}s"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  (cd "$dir" && "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
     "${args[@]}" 2>&1 | tail -n 3)
  passed=$((passed + 1))
done
echo "fuzz: $passed passed, 0 failed"
