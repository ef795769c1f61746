#!/usr/bin/env bash
# Checks Zorvan as an installed program: the installed tree, then the .deb
# installed with apt-get, started offscreen, keeping its data in the user's
# data folder across a restart. Needs root (installs a package); the package
# is removed again at the end.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."

# 1. The installed tree.
prefix=$(mktemp -d)
cmake --install "$build" --prefix "$prefix" > /dev/null
for f in bin/zorvan share/applications/zorvan.desktop share/icons/hicolor/scalable/apps/zorvan.svg \
  share/man/man1/zorvan.1.gz share/man/hr/man1/zorvan.1.gz; do
  [ -e "$prefix/$f" ] || { echo "missing from the installed tree: $f"; exit 1; }
done
desktop-file-validate "$prefix/share/applications/zorvan.desktop"
rm -rf "$prefix"
echo "install tree: ok"

# 2. The package.
(cd "$build" && cpack -G DEB > /dev/null)
deb=$(realpath "$(ls -t "$build"/zorvan_*.deb | head -n 1)")
dpkg-deb -f "$deb" Depends
export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" > /dev/null
trap 'apt-get remove -y -qq zorvan > /dev/null || true' EXIT

home=$(mktemp -d)
# Whether the process catches SIGTERM (bit 15 of SigCgt, counting from 1).
catches_sigterm() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2> /dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}
run_once() {
  HOME="$home" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen /usr/bin/zorvan &
  local pid=$! tries=0
  # A SIGTERM that lands before the handler exists ends the program unsaved,
  # and the check below would then prove nothing: wait for the handler.
  until catches_sigterm "$pid"; do
    kill -0 "$pid" 2> /dev/null || { echo "zorvan ended before it could be signalled"; exit 1; }
    if (( ++tries > 200 )); then
      echo "zorvan did not catch SIGTERM within 20 s"
      kill -KILL "$pid"
      exit 1
    fi
    sleep 0.1
  done
  kill -TERM "$pid"
  wait "$pid"
}
run_once
data="$home/.local/share/zorvan/data.xml"
[ -f "$data" ] || { echo "the installed program wrote no $data"; exit 1; }
printf '<RAZREDI>\r\n<RAZRED><NAZIV>5.a</NAZIV></RAZRED>\r\n</RAZREDI>\r\n<TEME>\r\n</TEME>\r\n<PREDMET>Priroda</PREDMET>\r\n<PSETTINGS>0</PSETTINGS>\r\n<UCITELJ>Ana</UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n' > "$data"
before=$(md5sum < "$data")
run_once
after=$(md5sum < "$data")
[ "$before" = "$after" ] || { echo "data.xml changed across a restart"; cat "$data"; exit 1; }
rm -rf "$home"
echo "package: ok ($(basename "$deb"))"
