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
trap 'rm -rf "$corpus"' EXIT
# Every fixture file, from every folder below, side by side in the corpus
# (folder names kept in the file name so none overwrites another).
while IFS= read -r -d '' fixture; do
  relative=${fixture#tests/fixtures/}
  cp "$fixture" "$corpus/${relative//\//_}"
done < <(find tests/fixtures -type f -print0)
seeds=$(find "$corpus" -type f | wc -l)
[ "$seeds" -gt 0 ] || { echo "no fixtures to seed the fuzzer with"; exit 1; }
echo "seeded with $seeds fixture files"
"$build/tests/fuzz_datafile" -max_total_time="$seconds" -max_len=65536 -timeout=10 "$corpus"
