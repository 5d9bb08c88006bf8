#!/usr/bin/env bash
# Builds the fuzz targets (the `fuzz` preset: libFuzzer, AddressSanitizer and UBSan) and runs them, one after another.
#
#   scripts/fuzz.sh [TARGET] [SECONDS]    for example: scripts/fuzz.sh save_file 600
#
# Every target runs when none is named; each for SECONDS (default 600). A target starts from its committed seeds,
# tests/fuzz/seeds/TARGET/, and from what earlier runs found, build/fuzz/corpus/TARGET/. A finding is written to
# build/fuzz/findings/ and stops the run with exit 1; mend it, and keep it as a seed so that ./check replays it.
# FUZZ_JOBS (default 1) runs that many fuzzing processes on each target at once.
set -euo pipefail
cd "$(dirname "$(realpath "$0")")/.."
source scripts/setup.sh

target=${1:-}
seconds=${2:-600}
jobs=${FUZZ_JOBS:-1}

install_packages
build fuzz -j3 fuzz
# Names the functions of a finding's stack.
symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$symbolizer}
# The server's target reads the baked content when there is some.
if [ -f build/release/content/server/content.bytes ]; then
  export JORVEL_FUZZ_CONTENT=$PWD/build/release/content
fi

if [ -n "$target" ]; then
  targets=("$target")
else
  mapfile -t targets < <(find tests/fuzz/targets -name '*.cpp' -printf '%f\n' | sed 's/\.cpp$//' | sort)
fi

mkdir -p build/fuzz/findings
for name in "${targets[@]}"; do
  [ -x "build/fuzz/bin/fuzz-$name" ] || { echo "There is no fuzz target $name." >&2; exit 2; }
  mkdir -p "build/fuzz/corpus/$name" "tests/fuzz/seeds/$name"
  echo "== $name for $seconds s"
  args=(-max_total_time="$seconds" -print_final_stats=1 -max_len=65536 -rss_limit_mb=4096
        -artifact_prefix="build/fuzz/findings/$name-")
  [ "$jobs" -gt 1 ] && args+=(-fork="$jobs")
  "build/fuzz/bin/fuzz-$name" "${args[@]}" "build/fuzz/corpus/$name" "tests/fuzz/seeds/$name"
done
