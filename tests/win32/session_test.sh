#!/usr/bin/env bash
# Starts the Windows program under Wine and drives it only through the X server with xdotool, as
# a user would: the example request typed, computed and saved through the menu and the save
# dialog to a path on drive Z:, the file compared byte for byte; the missing-input box closed
# with Return; with us,ru and Russian selected the answer typed on its keys, the editing shortcuts
# by the keys' places and Alt+Ф opening "Файл", and with ru alone no letter typed with Ctrl; Exit
# from the menu, which must end the program with exit code 0. Every wait is
# bounded; a failure names its step and prints the program's output.
#
# Usage: session_test.sh PROGRAM.exe EXPECTED_SHEET WINDOW_PROBE.exe
# Environment: WINEPREFIX, the prefix (scripts/wine-prefix.sh); DISPLAY, an X display with no
# window manager, or none for a private Xvfb. A Wine server already running in the prefix (as
# scripts/test-windows.sh starts it) keeps Wine's services out of the test's output.
set -uo pipefail

usage="usage: $0 PROGRAM.exe EXPECTED_SHEET WINDOW_PROBE.exe"
program=${1:?$usage}
expected=${2:?$usage}
probe_program=${3:?$usage}

# xdotool reads the typed text in the locale's encoding: Cyrillic needs a UTF-8 locale.
export LC_ALL=C.UTF-8

lib=$(dirname "${BASH_SOURCE[0]}")/../lib
# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$lib/x11_session.sh"
# shellcheck source=SCRIPTDIR/../lib/wine_session.sh
source "$lib/wine_session.sh"

# The US layout back for whatever shares the display.
extra_cleanup() {
  [[ -n "$wine_layout" && "$wine_layout" != us ]] && setxkbmap -layout us 2>/dev/null
}

click_page() {
  click "$main" "$((page_x + $1))" "$((page_y + $2))"
}

# Clicks a tab; the next click or key is handled after it, in the order the server sent them.
click_tab() {
  click "$main" "$((client_x + $1))" "$((client_y + 11))"
}

require_tools "Debian packages xvfb, xauth, xdotool, x11-xkb-utils" Xvfb xauth xdotool setxkbmap
[[ -f "$program" ]] || fail "no program at $program"
[[ -f "$expected" ]] || fail "no expected sheet at $expected"
[[ -f "$probe_program" ]] || fail "no window probe at $probe_program"
program=$(realpath "$program")
expected=$(realpath "$expected")
probe=$(realpath "$probe_program")

make_work

begin "the display"
[[ -n "${DISPLAY:-}" ]] || start_xvfb
use_layout us
echo "display $DISPLAY"

begin "start the program"
wine_start_app "$program"
find_wine_main 60
# The notebook's pages start 4 px right of and 24 px below the client area's corner.
page_x=$((client_x + 4))
page_y=$((client_y + 24))

begin "type the example, calculate and save through the menu"
wine_type_example
click_tab 88
wine_type_into 72 250 2A
click_page 100 308
wine_menu_item first
find_window '^Сохранить OpCode$'
dialog=$found
focus_window "$dialog"
# Wine maps drive Z: to the root of the file system.
saved="$work/out/menu.txt"
xdo key ctrl+a || fail "selecting the dialog's file name failed"
wine_type "Z:${saved//\//\\}" "Сохранить OpCode"
xdo key Return || fail "pressing Enter in the dialog failed"
poll 15 test -s "$saved" || fail "no file was written at $saved"
poll 10 window_gone '^Сохранить OpCode$' || fail "the save dialog stayed open"
if ! cmp "$saved" "$expected"; then
  echo "--- saved file, decoded from Windows-1251 ---" >&2
  iconv -f CP1251 -t UTF-8 "$saved" >&2
  fail "the saved file differs from the expected Windows-1251 sheet"
fi

begin "the missing-input box, closed with Return"
click_tab 28
wine_type_into 88 178 ""
click_tab 88
click_page 100 308
find_window '^Недостаточно данных$'
box=$found
focus_window "$box"
xdo key Return || fail "pressing Return on the box failed"
poll 10 window_gone '^Недостаточно данных$' || fail "the box did not close on Return"
app_running || fail "the program ended after the box closed"

begin "us,ru with Russian selected: 2A on its keys, Ctrl+A, C, V by the keys' places, Alt+Ф"
click_tab 88
wine_type_into 72 250 ""
use_layout us,ru
lock_group 1
# The key marked G types п, which the field refuses: its hint shows in a window of its own.
xdo key Cyrillic_pe || fail "typing п failed"
poll 10 find_wine_popup || fail "a refused key showed no hint"
wine_probe text "Zelvane by Ruspo" ""
# "2" and the key marked A with Shift, which types Ф here; the hint goes with the next key.
xdo key 2 shift+Cyrillic_EF || fail "typing 2A with the Russian layout failed"
wine_probe text "Zelvane by Ruspo" 2A
poll 10 eval '! find_wine_popup' || fail "the hint stayed after the next key"
xdo key ctrl+Cyrillic_ef ctrl+Cyrillic_es BackSpace || fail "Ctrl+A, Ctrl+C, BackSpace failed"
wine_probe text "Zelvane by Ruspo" ""
xdo key ctrl+Cyrillic_em || fail "Ctrl+V failed"
wine_probe text "Zelvane by Ruspo" 2A
xdo key alt+Cyrillic_ef || fail "pressing Alt+Ф failed"
poll 10 find_wine_popup || fail "Alt+Ф opened no window"
[[ "$(xdotool getwindowname "$popup" 2>/dev/null)" != About ]] ||
  fail "Alt+Ф opened the About box instead of the menu \"Файл\""
# The first Escape closes the menu and leaves the menu bar selected; the second leaves the bar.
xdo key Escape || fail "pressing Escape on the menu failed"
poll 10 eval '! find_wine_popup' || fail "the menu \"Файл\" did not close on Escape"
xdo key Escape || fail "pressing Escape on the menu bar failed"

begin "ru alone: Ctrl with a letter key types no letter"
# Wine 8 gives the letter keys of a layout without a Latin group no letter keys' virtual keys and
# turns Ctrl+ф into "ф"; the program drops such a character, as Windows never sends one.
click_tab 28
wine_type_into 128 50 "Имя"
use_layout ru
xdo key ctrl+Cyrillic_ef BackSpace || fail "Ctrl+Ф, BackSpace failed"
wine_probe text "Zelvane by Ruspo" "Им"
use_layout us

begin "Exit from the menu"
wine_menu_item last
wait_app_exit 30 Exit
echo "PASS in ${SECONDS} s"
