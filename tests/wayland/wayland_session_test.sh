#!/usr/bin/env bash
# Starts the built program natively on a Wayland compositor (weston, its x11 backend on a
# private Xvfb display, which turns xdotool's pointer and keys into real Wayland input) and
# reads the requests the program sends (WAYLAND_DEBUG): its app id, its fixed size, the About
# box's parent; then presses the maximize button that Qt draws on the main window and on the box,
# and checks that the program goes on, back in its own size, and that the main window has the
# keyboard again once the box is closed; types the example (the answer on the Russian layout's
# keys, us,ru with Russian selected), saves it through the save dialog and
# compares the file byte for byte; the main window's close button ends the program with 0.
#
# Usage: wayland_session_test.sh PROGRAM EXPECTED_SHEET
set -uo pipefail

program=${1:?usage: $0 PROGRAM EXPECTED_SHEET}
expected=${2:?usage: $0 PROGRAM EXPECTED_SHEET}
# xdotool reads the typed text in the locale's encoding: Cyrillic needs a UTF-8 locale.
export LC_ALL=C.UTF-8
here=$(dirname "$(realpath "$0")")

# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$here/../lib/x11_session.sh"

weston_pid=""
extra_cleanup() {
  [[ -n "$weston_pid" ]] || return 0
  kill "$weston_pid" 2>/dev/null
  wait "$weston_pid" 2>/dev/null
}

require_tools "Debian packages weston, qt6-wayland, xvfb, xauth, xdotool" \
  weston Xvfb xauth xdotool
[[ -x "$program" ]] || fail "no program at $program"
[[ -f "$expected" ]] || fail "no expected sheet at $expected"
program=$(realpath "$program")
expected=$(realpath "$expected")

make_work
log=$work/app.err

begin "start Xvfb and weston"
# The display is larger than weston's output, so that the pointer can leave the output and enter
# it again: weston reports the pointer only from its first entry on.
start_xvfb 1100x800x24
# weston takes the X server's keyboard map: with a Russian group in it xdotool types Cyrillic.
setxkbmap -layout us,ru || fail "setxkbmap failed"
# No on-screen keyboard (weston's input method), which would cover the window's lower part.
printf '[core]\nidle-time=0\n[shell]\npanel-position=none\n[input-method]\npath=\n' \
  >"$work/weston.ini"
XDG_RUNTIME_DIR=$work/runtime weston --backend=x11-backend.so --use-pixman --width=1024 \
  --height=768 --socket=wayland-test --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
weston_pid=$!
poll 15 test -S "$work/runtime/wayland-test" || { cat "$work/weston.log" >&2; fail "weston did not start"; }

begin "start the program without any platform named"
# Qt's Wayland plugin leaves its protocol objects to the process's end and is unloaded before
# LeakSanitizer looks, which then cannot name it: the leak check is the X11 tests' (AddressSanitizer
# and UndefinedBehaviorSanitizer still check here).
(
  cd "$work" &&
    exec env -u DISPLAY -u QT_QPA_PLATFORM -u QT_IM_MODULE -u XMODIFIERS -u SESSION_MANAGER \
      XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=wayland-test HOME="$work/home" \
      XDG_CONFIG_HOME="$work/config" WAYLAND_DEBUG=client \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      "$program" >"$work/app.out" 2>"$log"
) &
app_pid=$!

# The requests the program sent so far of one kind, as "object.request(arguments)" lines.
sent() {
  grep -oE -- "-> $1.*" "$log" | sed 's/^-> //'
}
has_sent() {
  app_running || fail "the program ended; last lines of its stderr: $(tail -n 3 "$log")"
  grep -qE -- "-> $1" "$log"
}
poll 30 has_sent 'xdg_toplevel@[0-9]+\.set_app_id' || fail "no toplevel was made"
poll 10 has_sent 'wl_surface@[0-9]+\.commit' || fail "the main window drew nothing"
grep -q 'wl_display@1.error' "$log" && fail "the compositor refused a request"
toplevel=$(sent 'xdg_toplevel@[0-9]+\.set_app_id' | head -n 1 | cut -d. -f1)
app_id=$(sent "$toplevel\.set_app_id" | head -n 1)
[[ $app_id == "$toplevel.set_app_id(\"zelvane\")" ]] || fail "app id: $app_id"
min=$(sent "$toplevel\.set_min_size" | tail -n 1 | sed 's/.*(//')
max=$(sent "$toplevel\.set_max_size" | tail -n 1 | sed 's/.*(//')
[[ -n $min && $min == "$max" && $min != "0, 0)" ]] || fail "not of fixed size: min ($min, max ($max"
echo "toplevel $toplevel, fixed size ($min"
# The main window's surface: the first one given a shell role.
main_surface=$(sent 'xdg_wm_base@[0-9]+\.get_xdg_surface' | head -n 1 | grep -oE 'wl_surface@[0-9]+')

# Whether the pointer, moved off the output and onto LEFT TOP, entered `surface`: then sets
# `origin_x`, `origin_y` to the screen position of its top left corner, from the point in the
# surface's own coordinates that the entry reports.
enters_at() {
  local surface=$1 x=$2 y=$3 entries line tries
  entries=$(grep -c 'wl_pointer@[0-9]*\.enter' "$log")
  xdo mousemove 1060 790 || fail "moving the pointer failed"
  xdo mousemove "$x" "$y" || fail "moving the pointer failed"
  # A pointer over one of the program's surfaces is reported at once; over none, within half a
  # second, nothing is.
  for ((tries = 0; ; tries++)); do
    (($(grep -c 'wl_pointer@[0-9]*\.enter' "$log") > entries)) && break
    ((tries < 10)) || return 1
    sleep 0.05
  done
  line=$(grep 'wl_pointer@[0-9]*\.enter' "$log" | tail -n 1)
  [[ $line == *"$surface,"* ]] || return 1
  [[ $line =~ ,\ ([0-9]+)\.[0-9]+,\ ([0-9]+)\.[0-9]+\)$ ]] || fail "unexpected entry: $line"
  origin_x=$((x - BASH_REMATCH[1]))
  origin_y=$((y - BASH_REMATCH[2]))
}

# Finds `surface` on a grid of points over the area LEFT TOP WIDTH HEIGHT (the whole output
# unless given), first at the points where weston's placement puts part of every window as
# large as the main one.
locate() {
  local surface=$1 left=${2:-0} top=${3:-0} width=${4:-1024} height=${5:-768} x y point
  if (($# == 1)); then
    for point in 512,384 256,384 768,384 512,200 512,600; do
      enters_at "$surface" "${point%,*}" "${point#*,}" && return 0
    done
  fi
  local step_x=$((width / 6)) step_y=$((height / 8))
  for ((y = top + step_y / 2; y < top + height; y += step_y)); do
    for ((x = left + step_x / 2; x < left + width; x += step_x)); do
      enters_at "$surface" "$x" "$y" && return 0
    done
  done
  fail "the pointer found no place on $surface"
}

# The width of the surface's window geometry (Qt's title bar included): the last one sent.
geometry_width() {
  sent "$1\.set_window_geometry" | tail -n 1 | sed -E 's/.*\([0-9]+, [0-9]+, ([0-9]+), .*/\1/'
}

# Presses the maximize button Qt draws 40 px from the right edge of its 30 px title bar, and
# waits until the window asked to leave the maximized state and is fixed in its own size again.
press_maximize() {
  local xdg_surface=$1 toplevel=$2 surface=$3 width before
  shift 3
  locate "$surface" "$@"
  width=$(geometry_width "$xdg_surface")
  before=$(sent "$toplevel\.set_max_size" | tail -n 1)
  click_at $((origin_x + width - 40)) $((origin_y + 15))
  poll 10 has_sent "$toplevel\.set_maximized" || fail "the maximize button sent nothing"
  poll 10 has_sent "$toplevel\.unset_maximized" || fail "the window stayed maximized"
  back() { [[ "$(sent "$toplevel\.set_max_size" | tail -n 1)" == "$before" ]]; }
  poll 10 back || fail "the window did not get its fixed size back"
}

click_at() {
  xdo mousemove "$1" "$2" click 1 || fail "click at $1,$2 failed"
}

begin "maximize on the main window"
main_xdg=$(sent 'xdg_wm_base@[0-9]+\.get_xdg_surface' | head -n 1 | grep -oE 'xdg_surface@[0-9]+')
press_maximize "$main_xdg" "$toplevel" "$main_surface"

begin "the About box over the main window, and maximize on it"
# The menu bar lies under the 30 px title bar and the 3 px border; "About..." at 72 px.
click_at $((origin_x + 3 + 72)) $((origin_y + 30 + 9))
box_made() { (($(sent 'xdg_toplevel@[0-9]+\.set_app_id' | wc -l) > 1)); }
poll 15 box_made || fail "the About box did not open"
box_toplevel=$(sent 'xdg_toplevel@[0-9]+\.set_app_id' | sed -n 2p | cut -d. -f1)
sent "$box_toplevel\.set_parent" | grep -q "($toplevel)" ||
  fail "the box is not transient for the main window: $(sent "$box_toplevel\.set_parent")"
box_xdg=$(sent 'xdg_wm_base@[0-9]+\.get_xdg_surface' | sed -n 2p | grep -oE 'xdg_surface@[0-9]+')
box_surface=$(sent 'xdg_wm_base@[0-9]+\.get_xdg_surface' | sed -n 2p | grep -oE 'wl_surface@[0-9]+')
# The box lies over the main window: found on a grid over it.
press_maximize "$box_xdg" "$box_toplevel" "$box_surface" "$origin_x" "$origin_y" \
  "$(geometry_width "$main_xdg")" 403

begin "the box closed with Return; the keyboard back on the main window"
keyboard_entries=$(grep -c "wl_keyboard@[0-9]*\.enter([0-9]*, $main_surface," "$log")
xdo key Return || fail "pressing Return failed"
poll 10 has_sent "$box_toplevel\.destroy" || fail "the box did not close on Return"
keyboard_back() {
  (($(grep -c "wl_keyboard@[0-9]*\.enter([0-9]*, $main_surface," "$log") > keyboard_entries))
}
poll 10 keyboard_back || fail "the main window did not get the keyboard back"

begin "the example typed, calculated and saved through the save dialog"
# The client area lies inside Qt's title bar (30 px) and border (3 px), under the menu bar; the
# notebook's pages start 4 px right of and 24 px below its corner.
bar=$(($(echo "$min" | sed -E 's/^[0-9]+, ([0-9]+)\)$/\1/') - 352))
locate "$main_surface"
# Usage: field X Y TEXT — clicks at X,Y of the client area, clears the field there, types TEXT.
field() {
  click_at $((origin_x + 3 + $1)) $((origin_y + 30 + $2))
  xdo key ctrl+a BackSpace || fail "clearing the field at $1,$2 failed"
  [[ -z $3 ]] || xdo type --delay 20 "$3" || fail "typing \"$3\" failed"
}
page_y=$((bar + 24))
field 132 $((page_y + 50)) "Загрузка JAVA приложений"
field 92 $((page_y + 82)) 0032
field 92 $((page_y + 114)) 0001
field 92 $((page_y + 146)) 43
field 92 $((page_y + 178)) 0
field 212 $((page_y + 218)) 1
click_at $((origin_x + 3 + 88)) $((origin_y + 30 + bar + 11))
# The answer typed with Russian selected in us,ru: the key marked A types Ф there, and the field
# takes the key's Latin letter. The compositor tells the client the layout group it uses.
lock_group 1
russian() { grep -qE 'wl_keyboard@[0-9]+\.modifiers\([0-9]+, [0-9]+, [0-9]+, [0-9]+, 1\)' "$log"; }
poll 10 russian || fail "the compositor did not pass the Russian group on to the program"
field 76 $((page_y + 250)) ""
xdo key 2 shift+Cyrillic_EF || fail "typing 2A on the Russian layout's keys failed"
# The path is typed with the US layout.
lock_group 0
click_at $((origin_x + 3 + 104)) $((origin_y + 30 + page_y + 308))
titled() { has_sent 'xdg_toplevel@[0-9]+\.set_title\("Сохранить OpCode"\)'; }
keyboard_entries=$(grep -c 'wl_keyboard@[0-9]*\.enter(' "$log")
click_at $((origin_x + 3 + 376)) $((origin_y + 30 + page_y + 308))
poll 15 titled || fail "the save dialog did not open"
dialog=$(sent 'xdg_toplevel@[0-9]+\.set_title\("Сохранить OpCode"\)' | tail -n 1 | cut -d. -f1)
sent "$dialog\.set_parent" | grep -q "($toplevel)" || fail "the save dialog is not transient"
# The compositor gives the new dialog the keyboard (its name field holds the focus): the keys are
# typed once the keyboard has entered a surface other than the main window's.
keyboard_on_dialog() {
  (($(grep -c 'wl_keyboard@[0-9]*\.enter(' "$log") > keyboard_entries)) &&
    ! grep 'wl_keyboard@[0-9]*\.enter(' "$log" | tail -n 1 | grep -q ", $main_surface,"
}
poll 10 keyboard_on_dialog || fail "the save dialog did not get the keyboard"
saved=$work/out/wayland.txt
xdo key ctrl+a || fail "selecting the dialog's file name failed"
xdo type --delay 10 "$saved" || fail "typing the path into the dialog failed"
xdo key Return || fail "pressing Enter in the dialog failed"
poll 15 test -f "$saved" || fail "no file was written at $saved"
if ! cmp "$saved" "$expected"; then
  iconv -f CP1251 -t UTF-8 "$saved" >&2
  fail "the saved file differs from the expected Windows-1251 sheet"
fi

begin "the main window's close button"
locate "$main_surface"
click_at $((origin_x + $(geometry_width "$main_xdg") - 17)) $((origin_y + 15))
wait_app_exit 30 "the close button"
grep -q 'Protocol error' "$log" && fail "a protocol error was reported"
left=$(find "$work/home" "$work/config" -mindepth 1 2>/dev/null)
[[ -z $left ]] || fail "the program left files in its home: $left"
no_sanitizer_report "$log"
echo "PASS in ${SECONDS} s"
