#!/bin/sh
# Starts a private CUPS scheduler with one cups-pdf queue for the print tests,
# or finds the one already running. Needs root: cups-pdf writes as root.
#
#   print-queue.sh [start]   start it (or find it) and print what a test needs:
#     export ZORVAN_CUPS_SERVER='<socket>'  (CUPS_SERVER for every client)
#     export ZORVAN_CUPS_QUEUE='<queue name>'
#     export ZORVAN_CUPS_OUT='<folder the PDFs land in>'
#   so that `eval "$(scripts/print-queue.sh)"` exports them;
#   print-queue.sh stop      end the scheduler.
# Messages go to stderr; the exit status is 0 only when the queue is ready.
# Nothing of the system's own CUPS set-up is touched apart from the queue's
# cups-pdf configuration file in /etc/cups, where the backend looks for it.
set -eu

DIR=${ZORVAN_CUPS_DIR:-/tmp/zorvan-cups}
QUEUE=${ZORVAN_CUPS_QUEUE:-ZorvanPDF}
SOCKET=$DIR/cups.sock
OUT=/var/spool/cups-pdf/$QUEUE
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd

fail() {
    echo "print-queue: $*" >&2
    exit 1
}

report() {
    echo "export ZORVAN_CUPS_SERVER='$SOCKET'"
    echo "export ZORVAN_CUPS_QUEUE='$QUEUE'"
    echo "export ZORVAN_CUPS_OUT='$OUT'"
}

running() {
    [ -S "$SOCKET" ] && lpstat -h "$SOCKET" -r 2>/dev/null | grep -q 'is running'
}

case "${1:-start}" in
start | --start) ;;
stop | --stop)
    if [ -f "$DIR/cupsd.pid" ]; then
        kill "$(cat "$DIR/cupsd.pid")" 2>/dev/null || true
        rm -f "$DIR/cupsd.pid" "$SOCKET"
    fi
    exit 0
    ;;
*) fail "usage: print-queue.sh [start|stop]" ;;
esac

[ "$(id -u)" -eq 0 ] || fail "needs root (the cups-pdf backend runs as root)"
for tool in cupsd lpadmin lpstat cupsenable cupsaccept; do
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
cat >"/etc/cups/cups-pdf-$QUEUE.conf" <<CONF
Out $OUT
AnonDirName $OUT
TitlePref 1
DecodeHexStrings 1
Label 2
CONF

if ! lpstat -h "$SOCKET" -p "$QUEUE" >/dev/null 2>&1; then
    lpadmin -h "$SOCKET" -p "$QUEUE" -E -v "cups-pdf:/$QUEUE" -P "$PPD" \
        -o TitlePref=1 -o pdftops-renderer-default=pdftocairo >&2 ||
        fail "could not add the queue $QUEUE"
fi
cupsenable -h "$SOCKET" "$QUEUE" >&2
cupsaccept -h "$SOCKET" "$QUEUE" >&2
report
