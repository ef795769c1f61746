#!/usr/bin/env bash
# Takes the README's pictures of Zorvan: starts the program under Xvfb with
# the sample plan docs/sample/data.xml, drives it with keys as a teacher
# would, and writes
#   topics-tab.png    the topics tab, first topic chosen
#   print-window.png  the print window previewing the class's five topics
#   classes-tab.png   the classes, subject and print settings tab
#   plan-page.png     the first page of the same topics saved as a PDF
#   hours-overview.png  the hours overview beside the main window
#   hours-page.png    the overview's page saved as a PDF
# Running it again refreshes them.
#
#   scripts/screenshots.sh [build-dir] [scale] [out-dir]
#
# build-dir defaults to build, out-dir to docs. A scale of 2 takes them at
# 200 % (QT_SCALE_FACTOR), for checking the look; the README keeps 100 %.
# Needs xvfb-run, xdotool, ImageMagick's import and convert, pdftoppm.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$here/build}")
scale=${2:-1}
out=$(realpath -m "${3:-$here/docs}")

for tool in xvfb-run xdotool import convert pdftoppm; do
  command -v "$tool" > /dev/null || { echo "screenshots: $tool is missing" >&2; exit 1; }
done
[ -x "$build/zorvan" ] || { echo "screenshots: no $build/zorvan; build first" >&2; exit 1; }

# Everything below runs inside a private X server big enough for both
# windows at their designed places.
if [ -z "${ZORVAN_SHOTS_IN_XVFB:-}" ]; then
  size="$((1280 * scale))x$((1024 * scale))x24"
  ZORVAN_SHOTS_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 $size" "$0" "$build" "$scale" "$out"
fi

mkdir -p "$out"
work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A copy run from its own folder keeps data.xml beside it; a home of its own
# keeps remembered window places and the documents folder out of the user's.
cp "$build/zorvan" "$work/zorvan"
cp "$here/docs/sample/data.xml" "$work/data.xml"
mkdir -p "$work/home/Documents" "$work/run"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale"
# A Croatian desktop: month names and Qt's own dialogs follow LANG.
unset LC_ALL LANGUAGE
export LANG=hr_HR.UTF-8 LC_CTYPE=C.UTF-8

# Windows are found by the start of their caption, in ASCII letters:
# xdotool matches bytes of its own.
window() { xdotool search --sync --onlyvisible --limit 1 --name "^$1"; }
gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1" > /dev/null || return 0
    sleep 0.1
  done
  echo "screenshots: \"$1\" did not close" >&2
  exit 1
}
# Keys go to whichever window has the X input focus; there is no window
# manager to hand it over.
keys() {
  local id=$1
  shift
  xdotool windowfocus --sync "$id"
  xdotool key --clearmodifiers "$@"
}
# Waits until two captures in a row are alike: the window has drawn itself.
shot() {
  local id=$1 file=$2 before= now=
  for _ in $(seq 50); do
    now=$(import -window "$id" png:- | md5sum)
    [ "$now" = "$before" ] && break
    before=$now
    sleep 0.2
  done
  import -window "$id" "$work/shot.png"
  # A palette keeps the pictures small; the interface has few colours.
  convert "$work/shot.png" -strip +dither -colors 256 "$file"
  echo "$file"
}

# Waits until the dialog's PDF (a name in Documents matching $1) is whole,
# then keeps its first page as $2.
page_picture() {
  local pdf=
  for _ in $(seq 100); do
    pdf=$(find "$HOME/Documents" -name "$1" | head -n 1)
    [ -n "$pdf" ] && [ -s "$pdf" ] && pdfinfo "$pdf" > /dev/null 2>&1 && break
    sleep 0.1
  done
  pdftoppm -png -r 50 -f 1 -l 1 -singlefile "$pdf" "$work/page"
  convert "$work/page.png" -strip +dither -colors 64 "$2"
  echo "$2"
}

"$work/zorvan" &
pid=$!
main=$(window "Zorvan nastave")

# Topics tab: Tab from the tab bar to the topic list, Home chooses the first
# topic, which the property grid then shows.
keys "$main" Tab Home
shot "$main" "$out/topics-tab.png"

# Shift+End chooses every topic of the class; Ctrl+P previews them.
keys "$main" shift+End ctrl+p
print=$(window "Ispis na pisa")
shot "$print" "$out/print-window.png"

# Alt+S saves the same pages as a PDF, under the name the dialog suggests.
keys "$print" alt+s
dialog=$(window "Spremi PDF")
keys "$dialog" Return
gone "Spremi PDF"
page_picture 'Mjesečni planovi.pdf' "$out/plan-page.png"

# Escape goes back; Alt+S opens the hours overview.
keys "$print" Escape
gone "Ispis na pisa"
keys "$main" alt+s
hours=$(window "Pregled sati")
shot "$hours" "$out/hours-overview.png"

# Ctrl+P there shows its page in the print window; Alt+S saves it as a PDF.
keys "$hours" ctrl+p
print=$(window "Ispis na pisa")
keys "$print" alt+s
dialog=$(window "Spremi PDF")
keys "$dialog" Return
gone "Spremi PDF"
page_picture 'Pregled sati *.pdf' "$out/hours-page.png"
keys "$print" Escape
gone "Ispis na pisa"
keys "$hours" Escape
gone "Pregled sati"

# Ctrl+Tab shows the second tab.
keys "$main" ctrl+Tab
shot "$main" "$out/classes-tab.png"

# Alt+I: "Izlazak".
keys "$main" alt+i
wait "$pid"
pid=
