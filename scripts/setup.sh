#!/usr/bin/env bash
# Installs the Debian packages Zorvan needs to build, run and test. Safe to run
# again: it installs only what is missing. Works as root, or through sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev
  fonts-liberation2 fonts-dejavu-core
  qt6-translations-l10n lintian appstream
  clang clang-format libclang-rt-14-dev
  cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils libcups2-dev
  zlib1g-dev libreoffice-writer-nogui
  libnuspell-dev hunspell-hr
  xvfb xauth time dpkg-dev desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
