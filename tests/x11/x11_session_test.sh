#!/usr/bin/env bash
# Starts the built program on a private Xvfb display with Qt's xcb platform and drives it only
# through the X server with xdotool, as a user would: the example request typed, computed and
# saved through the menu and the save dialog; a missing-input box and a conversion-error box
# closed from the keyboard, the keyboard back on the main window after each; with us,ru and
# Russian selected the answer typed on the Russian layout's keys and Alt+Ф opening "Файл"; with
# ru alone the editing shortcuts by the keys' places; Exit from the menu; nothing left in the
# program's home. Every wait is bounded; a failure names its step
# and prints the program's stderr.
#
# Usage: x11_session_test.sh PROGRAM EXPECTED_SHEET
#   PROGRAM         the built program
#   EXPECTED_SHEET  the Windows-1251 bytes the example must save to
set -uo pipefail

program=${1:?usage: $0 PROGRAM EXPECTED_SHEET}
expected=${2:?usage: $0 PROGRAM EXPECTED_SHEET}

# xdotool reads the typed text in the locale's encoding: Cyrillic needs a UTF-8 locale.
export LC_ALL=C.UTF-8

# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/x11_session.sh"

has_focus() {
  [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$1" ]]
}

# Clicks a field of the main window and types into it once the window holds the keyboard focus
# (Qt activates a window when it is clicked; there is no window manager to do it).
type_into() {
  local x=$1 y=$2 text=$3
  click "$main" "$x" "$y"
  poll 10 has_focus "$main" || fail "the main window did not take the focus after a click"
  xdo key ctrl+a BackSpace || fail "clearing the field at $x,$y failed"
  if [[ -n "$text" ]]; then
    xdo type --delay 20 "$text" || fail "typing \"$text\" failed"
  fi
}

# Saves through the open save dialog: the full path typed into its file-name field, then Enter.
save_through_dialog() {
  local path=$1 dialog
  find_window '^Сохранить OpCode$'
  dialog=$found
  focus_window "$dialog"
  xdo key ctrl+a || fail "selecting the dialog's file name failed"
  xdo type --delay 10 "$path" || fail "typing the path into the dialog failed"
  xdo key Return || fail "pressing Enter in the dialog failed"
  poll 15 test -f "$path" || fail "no file was written at $path"
  poll 10 window_gone '^Сохранить OpCode$' || fail "the save dialog stayed open"
  if ! cmp "$path" "$expected"; then
    echo "--- saved file, decoded from Windows-1251 ---" >&2
    iconv -f CP1251 -t UTF-8 "$path" >&2
    fail "the saved file differs from the expected Windows-1251 sheet"
  fi
}

# Closes a message box from the keyboard and checks that it went and the program goes on.
close_box() {
  local title=$1 key=$2 box
  find_window "$title"
  box=$found
  focus_window "$box"
  xdo key "$key" || fail "pressing $key on the box failed"
  poll 10 window_gone "$title" || fail "the box /$title/ did not close on $key"
  app_running || fail "the program ended after the box /$title/ closed"
  xdotool search --onlyvisible --name "$main_title" >/dev/null ||
    fail "the main window is gone after the box /$title/ closed"
  # There is no window manager to give the keyboard back.
  poll 10 has_focus "$main" || fail "the main window did not get the keyboard back after /$title/"
}

require_tools "Debian packages xvfb, xauth, xdotool, x11-xkb-utils" Xvfb xauth xdotool setxkbmap
[[ -x "$program" ]] || fail "no program at $program"
[[ -f "$expected" ]] || fail "no expected sheet at $expected"
program=$(realpath "$program")
expected=$(realpath "$expected")
suppressions=$(dirname "$(realpath "$0")")/lsan.supp

make_work

begin "start Xvfb"
start_xvfb
# Cyrillic letters the layout lacks make xdotool rebind a spare key for each one, and Qt loses
# letters that arrive before it has re-read the keyboard map; a Russian group in the layout from
# the start avoids that.
setxkbmap -layout us,ru || fail "setxkbmap failed"
echo "display $DISPLAY"

begin "start the program"
# In a sanitized build LeakSanitizer checks the exit; the suppressions name the leaks that are
# Qt's own, so a leak of ours still fails the test (as a non-zero exit code).
start_app LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:print_suppressions=0" \
  "$program"
find_main 30
# The notebook's pages start 4 px right of and 24 px below the client area's corner.
page_x=4
page_y=$((bar + 24))
tab_y=$((bar + 11))
# Centres of the controls, relative to the window.
seem_tab_x=28
opcode_tab_x=88
function_name=("$((page_x + 128))" "$((page_y + 50))")
seem=("$((page_x + 88))" "$((page_y + 82))")
rec=("$((page_x + 88))" "$((page_y + 114))")
offset=("$((page_x + 88))" "$((page_y + 146))")
bit=("$((page_x + 88))" "$((page_y + 178))")
value=("$((page_x + 208))" "$((page_y + 218))")
answer=("$((page_x + 72))" "$((page_y + 250))")
calculate=("$((page_x + 100))" "$((page_y + 308))")
save_button=("$((page_x + 372))" "$((page_y + 308))")

begin "a: type the example, calculate and save through the menu"
type_into "${function_name[@]}" "Загрузка JAVA приложений"
type_into "${seem[@]}" 0032
type_into "${rec[@]}" 0001
type_into "${offset[@]}" 43
type_into "${bit[@]}" 0
type_into "${value[@]}" 1
click "$main" "$opcode_tab_x" "$tab_y"
type_into "${answer[@]}" 2A
click "$main" "${calculate[@]}"
menu_item first
save_through_dialog "$work/out/menu.txt"

begin "b: the missing-input box, closed with Return"
click "$main" "$seem_tab_x" "$tab_y"
type_into "${bit[@]}" ""
click "$main" "$opcode_tab_x" "$tab_y"
click "$main" "${calculate[@]}"
close_box '^Недостаточно данных$' Return

begin "c: the conversion error's box, closed with Escape"
click "$main" "$seem_tab_x" "$tab_y"
type_into "${bit[@]}" 0
type_into "${value[@]}" x
click "$main" "$opcode_tab_x" "$tab_y"
click "$main" "${calculate[@]}"
close_box '^Zelvane$' Escape

begin "after the boxes: the example again, saved with the button"
click "$main" "$seem_tab_x" "$tab_y"
type_into "${value[@]}" 1
click "$main" "$opcode_tab_x" "$tab_y"
click "$main" "${calculate[@]}"
click "$main" "${save_button[@]}"
save_through_dialog "$work/out/button.txt"

begin "d: us,ru with Russian selected: the answer 2A typed on its keys, Alt+Ф opens \"Файл\""
lock_group 1
click "$main" "$opcode_tab_x" "$tab_y"
click "$main" "${answer[@]}"
poll 10 has_focus "$main" || fail "the main window did not take the focus after a click"
# "2" and the key marked A with Shift, which types Ф here.
xdo key End BackSpace BackSpace 2 shift+Cyrillic_EF || fail "typing 2A with the Russian layout failed"
click "$main" "${calculate[@]}"
# The menu bar's access keys follow the character typed: Ф is "&Файл", not the Latin A of
# "&About..." on the same key.
click "$main" "${answer[@]}"
xdo key alt+Cyrillic_ef || fail "pressing Alt+Ф failed"
poll 10 find_popup || fail "Alt+Ф opened no window"
if [[ "$(xdotool getwindowname "$popup" 2>/dev/null)" == About ]] || ! window_gone '^About$'; then
  fail "Alt+Ф opened the About box instead of the menu \"Файл\""
fi
xdo key Escape || fail "pressing Escape on the menu failed"
poll 10 eval '! find_popup' || fail "the menu \"Файл\" did not close on Escape"
# The path is typed with the US layout.
lock_group 0
click "$main" "${save_button[@]}"
save_through_dialog "$work/out/russian.txt"

begin "e: ru alone: select all, copy, delete and paste the function name by the keys' places"
setxkbmap -layout ru || fail "setxkbmap ru failed"
click "$main" "$seem_tab_x" "$tab_y"
click "$main" "${function_name[@]}"
poll 10 has_focus "$main" || fail "the main window did not take the focus after a click"
xdo key ctrl+Cyrillic_ef ctrl+Cyrillic_es BackSpace ctrl+Cyrillic_em ||
  fail "the editing shortcuts with the Russian layout failed"
setxkbmap -layout us,ru || fail "setxkbmap us,ru failed"
click "$main" "$opcode_tab_x" "$tab_y"
click "$main" "${calculate[@]}"
click "$main" "${save_button[@]}"
save_through_dialog "$work/out/ru-alone.txt"

begin "f: Exit from the menu"
menu_item last
wait_app_exit 30 Exit

# The program keeps nothing between runs: its home and configuration folders are still empty
# after two saves through the dialog.
left=$(find "$work/home" "$work/config" -mindepth 1 2>/dev/null)
[[ -z $left ]] || fail "the program left files in its home: $left"

# A sanitizer report that did not end the program still fails the test.
no_sanitizer_report "$work/app.err"
echo "PASS in ${SECONDS} s"
