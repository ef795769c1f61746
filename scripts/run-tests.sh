#!/usr/bin/env bash
# Runs every test of a build directory. As root it first starts the private
# print queues that the real print test sends jobs to, and when the run ends,
# however it ends, stops the scheduler again if it was this run that started it.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)

if [ -x "$here/print-queue.sh" ] && [ "$(id -u)" -eq 0 ]; then
  # Exports the queue's name and output folder for the print test.
  eval "$("$here/print-queue.sh" start)"
  if [ "${ZORVAN_CUPS_STARTED:-0}" = 1 ]; then
    trap '"$here/print-queue.sh" stop' EXIT
    # Interrupted runs end through the EXIT trap too.
    trap 'exit 130' INT
    trap 'exit 143' TERM
  fi
fi

ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "${@:2}"
