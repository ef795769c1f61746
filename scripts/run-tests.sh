#!/usr/bin/env bash
# Runs every test of a build directory. As root it first starts the private
# print queue that the real print test sends a job to.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)

if [ -x "$here/print-queue.sh" ] && [ "$(id -u)" -eq 0 ]; then
  # Exports the queue's name and output folder for the print test.
  eval "$("$here/print-queue.sh" start)"
fi

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "${@:2}"
