#!/usr/bin/env bash
# scripts/run-tests.sh leaves nothing of the print scheduler behind: a run that
# started it stops it and removes what it wrote outside its own folder, also
# when tests fail; a scheduler that was already running is left alone.
# Runs run-tests.sh on throw-away test folders, not on the build itself.
# Exit 77 (skipped) where it cannot start a scheduler; under CI=true it must.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)

unavailable() {
  echo "run-tests-cleanup: $*" >&2
  [ "${CI:-}" = true ] && exit 1
  exit 77
}
[ "$(id -u)" -eq 0 ] || unavailable "needs root to start the print scheduler"

work=$(mktemp -d)
export ZORVAN_CUPS_DIR=$work/cups
export ZORVAN_CUPS_QUEUE=ZorvanCleanup$$
conf=/etc/cups/cups-pdf-$ZORVAN_CUPS_QUEUE.conf
out=/var/spool/cups-pdf/$ZORVAN_CUPS_QUEUE
trap '"$scripts/print-queue.sh" stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# A folder ctest reads as a build with one test, passing or failing.
suite() {
  mkdir -p "$work/$1"
  echo "add_test(one $2)" >"$work/$1/CTestTestfile.cmake"
  echo "$work/$1"
}
passing=$(suite passing /bin/true)
failing=$(suite failing /bin/false)

exports=$("$scripts/print-queue.sh" start) || unavailable "print-queue.sh could not start the scheduler"
"$scripts/print-queue.sh" stop

scheduler() {
  pgrep -f -- "$ZORVAN_CUPS_DIR/etc/cupsd.conf" >/dev/null
}
problems=0
check() {
  if ! eval "$2"; then
    echo "FAIL: $1" >&2
    problems=$((problems + 1))
  fi
}

"$scripts/run-tests.sh" "$passing" >/dev/null
check "a passing run stops the scheduler it started" '! scheduler'
check "a passing run removes $conf" '[ ! -e "$conf" ]'
check "a passing run removes $out" '[ ! -e "$out" ]'

if "$scripts/run-tests.sh" "$failing" >/dev/null 2>&1; then
  check "a failing run reports the failure" false
fi
check "a failing run stops the scheduler it started" '! scheduler'
check "a failing run removes $conf" '[ ! -e "$conf" ]'

exports=$("$scripts/print-queue.sh" start)
eval "$exports"
"$scripts/run-tests.sh" "$passing" >/dev/null
check "a run leaves a scheduler it did not start running" 'scheduler'
check "a run leaves that scheduler's $conf" '[ -e "$conf" ]'
"$scripts/print-queue.sh" stop
check "print-queue.sh stop ends it" '! scheduler'

[ $problems -eq 0 ] && echo "run-tests-cleanup: all checks passed"
exit $((problems > 0))
