#!/usr/bin/env bash
# Builds the data file reader's fuzz target with clang++ and runs it for the
# given number of seconds, seeded with the test fixtures.
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
build=build-fuzz
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVAN_FUZZ=ON \
  -DZORVAN_TESTS=ON -DZORVAN_BENCH=OFF > /dev/null
cmake --build "$build" --target fuzz_datafile
corpus=$(mktemp -d)
cp tests/fixtures/* "$corpus"/ 2>/dev/null || true
"$build/tests/fuzz_datafile" -max_total_time="$seconds" -max_len=65536 -timeout=10 "$corpus"
rm -rf "$corpus"
