#!/usr/bin/env bash
# Checks the .deb the way Debian and software centres would: lintian on the
# package (no error, no warning), and the AppStream metadata together with
# the desktop file it names in the installed tree. The screenshots it names
# are addresses on the publisher's site, not fetched here (--no-net).
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."

(cd "$build" && cpack -G DEB > /dev/null)
deb=$(ls -t "$build"/zorvan_*.deb | head -n 1)
# Running as root (CI) only earns a notice.
lintian --fail-on error,warning --display-level '>=warning' "$deb"
echo "lintian: ok ($(basename "$deb"))"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
appstreamcli validate-tree --no-net "$tree"
echo "appstream: ok"
