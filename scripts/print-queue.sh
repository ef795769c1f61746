#!/bin/sh
# Starts a private CUPS scheduler with cups-pdf queues for the print tests,
# or finds the one already running. Needs root: cups-pdf writes as root.
#
#   print-queue.sh [start]   start it (or find it) and print what a test needs:
#     export ZORVAN_CUPS_SERVER='<socket>'  (CUPS_SERVER for every client)
#     export ZORVAN_CUPS_QUEUE='<queue name>'
#     export ZORVAN_CUPS_OUT='<folder the PDFs land in>'
#     export ZORVAN_CUPS_STARTED='1' when this call started the scheduler, else '0'
#   so that `eval "$(scripts/print-queue.sh)"` exports them;
#   print-queue.sh stop      end the scheduler this folder's pid file names, and
#                            remove the files it wrote outside that folder.
# The queues, all printing through the same cups-pdf device:
#   QUEUE          accepts and prints
#   QUEUEReject    refuses every job (cupsreject)
#   QUEUEStopped   takes jobs and keeps them (cupsdisable)
#   QUEUEGone      accepts; a test deletes it while it prints, start adds it again
#   QUEUELetter    accepts, with US Letter as its default paper
# Messages go to stderr; the exit status is 0 only when the queues are ready.
# Nothing of the system's own CUPS set-up is touched apart from the cups-pdf
# configuration file in /etc/cups, where the backend looks for it.
set -eu

DIR=${ZORVAN_CUPS_DIR:-/tmp/zorvan-cups}
QUEUE=${ZORVAN_CUPS_QUEUE:-ZorvanPDF}
SOCKET=$DIR/cups.sock
OUT=/var/spool/cups-pdf/$QUEUE
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

CONF=/etc/cups/cups-pdf-$QUEUE.conf
STARTED=0

# A start that fails half-way leaves nothing of itself running.
fail() {
    echo "print-queue: $*" >&2
    [ "$STARTED" = 0 ] || stop_scheduler || true
    exit 1
}

# The name becomes part of paths that stop removes.
case $QUEUE in
*[!A-Za-z0-9_-]*) fail "ZORVAN_CUPS_QUEUE may hold only letters, digits, '-' and '_'" ;;
esac

report() {
    echo "export ZORVAN_CUPS_SERVER='$SOCKET'"
    echo "export ZORVAN_CUPS_QUEUE='$QUEUE'"
    echo "export ZORVAN_CUPS_OUT='$OUT'"
    echo "export ZORVAN_CUPS_STARTED='$STARTED'"
}

running() {
    [ -S "$SOCKET" ] && lpstat -h "$SOCKET" -r 2>/dev/null | grep -q 'is running'
}

# Ends the scheduler this folder's pid file names, and removes the files it
# wrote outside that folder.
stop_scheduler() {
    if [ -f "$DIR/cupsd.pid" ]; then
        pid=$(cat "$DIR/cupsd.pid")
        # Only the scheduler started with this folder's configuration.
        cmdline=$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" || true)
        if echo "$cmdline" | grep -qF "$DIR/etc/cupsd.conf"; then
            kill "$pid" 2>/dev/null || true
            tries=0
            while kill -0 "$pid" 2>/dev/null && [ $tries -lt 100 ]; do
                tries=$((tries + 1))
                sleep 0.1
            done
            if kill -0 "$pid" 2>/dev/null; then
                echo "print-queue: the scheduler $pid did not stop" >&2
                return 1
            fi
        fi
        rm -f "$DIR/cupsd.pid" "$SOCKET"
    fi
    rm -f "$CONF"
    rm -rf "$OUT"
}

case "${1:-start}" in
start | --start) ;;
stop | --stop)
    stop_scheduler
    exit $?
    ;;
*) fail "usage: print-queue.sh [start|stop]" ;;
esac

[ "$(id -u)" -eq 0 ] || fail "needs root (the cups-pdf backend runs as root)"
for tool in cupsd lpadmin lpstat cupsenable cupsaccept cupsreject cupsdisable cancel; do
    command -v "$tool" >/dev/null 2>&1 || [ -x "/usr/sbin/$tool" ] || fail "$tool is not installed (cups, cups-client)"
done
PATH=$PATH:/usr/sbin
[ -x /usr/lib/cups/backend/cups-pdf ] || fail "the cups-pdf backend is not installed (printer-driver-cups-pdf)"
[ -f "$PPD" ] || fail "$PPD is missing (printer-driver-cups-pdf)"

if ! running; then
    mkdir -p "$DIR/etc/ppd" "$DIR/spool/tmp" "$DIR/cache" "$DIR/state" "$DIR/log"
    chmod 755 "$DIR" "$DIR/etc"
    cat >"$DIR/etc/cupsd.conf" <<CONF
Listen $SOCKET
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
CONF
    cat >"$DIR/etc/cups-files.conf" <<CONF
ServerRoot $DIR/etc
RequestRoot $DIR/spool
TempDir $DIR/spool/tmp
CacheDir $DIR/cache
StateDir $DIR/state
ErrorLog $DIR/log/error_log
AccessLog $DIR/log/access_log
PageLog $DIR/log/page_log
FileDevice No
CONF
    rm -f "$SOCKET"
    cupsd -f -c "$DIR/etc/cupsd.conf" -s "$DIR/etc/cups-files.conf" </dev/null >"$DIR/log/cupsd.out" 2>&1 &
    echo $! >"$DIR/cupsd.pid"
    STARTED=1
    tries=0
    until running; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "the scheduler did not start; see $DIR/log"
        kill -0 "$(cat "$DIR/cupsd.pid")" 2>/dev/null || fail "the scheduler exited; see $DIR/log"
        sleep 0.1
    done
fi

# cups-pdf reads /etc/cups/cups-pdf-NAME.conf for a device cups-pdf:/NAME.
mkdir -p "$OUT"
cat >"$CONF" <<CONF
Out $OUT
AnonDirName $OUT
TitlePref 1
DecodeHexStrings 1
Label 2
CONF

# add_queue NAME [lpadmin options]: adds it once, through the common device.
add_queue() {
    name=$1
    shift
    if ! lpstat -h "$SOCKET" -p "$name" >/dev/null 2>&1; then
        lpadmin -h "$SOCKET" -p "$name" -E -v "cups-pdf:/$QUEUE" -P "$PPD" \
            -o TitlePref=1 -o pdftops-renderer-default=pdftocairo "$@" 2>&1 |
            grep -v 'Printer drivers are deprecated' >&2 || true
        lpstat -h "$SOCKET" -p "$name" >/dev/null 2>&1 || fail "could not add the queue $name"
    fi
}

for name in "$QUEUE" "${QUEUE}Reject" "${QUEUE}Stopped" "${QUEUE}Gone"; do
    add_queue "$name"
done
add_queue "${QUEUE}Letter" -o PageSize=Letter
for name in "$QUEUE" "${QUEUE}Reject" "${QUEUE}Stopped" "${QUEUE}Gone" "${QUEUE}Letter"; do
    cupsenable -h "$SOCKET" "$name" >&2
    cupsaccept -h "$SOCKET" "$name" >&2
done
cupsreject -h "$SOCKET" "${QUEUE}Reject" >&2
cupsdisable -h "$SOCKET" "${QUEUE}Stopped" >&2
# A job a stopped queue kept from an earlier run would only get in the way.
cancel -h "$SOCKET" -a "${QUEUE}Stopped" >&2 2>/dev/null || true
report
