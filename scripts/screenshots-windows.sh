#!/usr/bin/env bash
# Renders the pictures of the Windows program's two pages for the README: builds the 64-bit
# program (scripts/build-windows.sh x86_64), runs it under Wine on a private Xvfb display in the
# prefix build/windows-prefix, types the worked example as a user would, and writes each page,
# cropped to the window, to docs/windows-page-seem.png and docs/windows-page-opcode.png.
#
# Environment: ZELVANE_WINDOWS_PROGRAM, a program already built (with its tests, whose window
# probe reads back what is typed), to skip the build.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD
export LC_ALL=C.UTF-8

# shellcheck source=tests/lib/x11_session.sh
source tests/lib/x11_session.sh
# shellcheck source=tests/lib/wine_session.sh
source tests/lib/wine_session.sh

scripts/install-deps.sh screenshots-windows || fail "the packages are missing"
program=${ZELVANE_WINDOWS_PROGRAM:-}
if [[ -z "$program" ]]; then
  scripts/build-windows.sh x86_64 || fail "the x86_64 build failed"
  program=build/windows-x86_64/app/zelvane.exe
fi
[[ -f "$program" ]] || fail "no program at $program"
program=$(realpath "$program")
# The probe that reads back what was typed is built beside the program.
probe=$(realpath "$(dirname "$program")/../tests/win32/window_probe.exe") ||
  fail "no window probe beside $program (a build with its tests)"
wine_env "$root/build/windows-prefix"
scripts/wine-prefix.sh "$WINEPREFIX" || fail "making the Wine prefix failed"

make_work
begin "start the program"
start_xvfb
use_layout us
wine_start_app "$program"
find_wine_main 60
page_x=$((client_x + 4))
page_y=$((client_y + 24))


# Writes the window to `file`, once the mouse is off it and the window has drawn itself.
take() {
  xdo mousemove 1000 760 || fail "moving the mouse away failed"
  sleep 1
  import -window "$main" "$1" || fail "taking $1 failed"
  echo "Wrote $1"
}

begin "the page Seem"
wine_type_example
take docs/windows-page-seem.png

begin "the page OpCode"
click "$main" "$((client_x + 88))" "$((client_y + 11))"
wine_type_into 72 250 2A
click "$main" "$((page_x + 100))" "$((page_y + 308))"
take docs/windows-page-opcode.png

begin "Exit"
wine_menu_item last
wait_app_exit 30 Exit
