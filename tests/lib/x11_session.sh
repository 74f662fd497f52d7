# shellcheck shell=bash
# Shared by the shell tests that start the program on a private Xvfb display: failure report,
# clean-up on every exit path, bounded waits, the display, the program's start and exit, and the
# main window with its "Файл" menu. Sourcing it installs the traps.
#
# A test sets `step` through `begin`, and may define `extra_cleanup`, which `cleanup` runs after
# the program and the display are gone and before the work folder goes. A step's command output
# written to "$work/step.log" is shown when the step fails.

step="set-up"
work=""
xvfb_pid=""
app_pid=""
main=""
bar=0
main_title='^Zelvane by Ruspo$'

fail() {
  echo "FAIL [$step]: $*" >&2
  if [[ -n "$work" && -s "$work/step.log" ]]; then
    echo "--- output of the step ---" >&2
    tail -n 40 "$work/step.log" >&2
  fi
  if [[ -n "$work" && -s "$work/app.err" ]]; then
    echo "--- program stderr ---" >&2
    cat "$work/app.err" >&2
    echo "--- end of program stderr ---" >&2
  fi
  exit 1
}

cleanup() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  stop_session_bus
  xvfb_stop
  if declare -F extra_cleanup >/dev/null; then
    extra_cleanup
  fi
  [[ -n "$work" ]] && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

begin() {
  step=$1
  echo "--- $step (at ${SECONDS} s)"
  if [[ -n "$work" ]]; then
    : >"$work/step.log"
  fi
}

# Usage: require_tools HINT TOOL... — fails naming the first missing tool and the hint.
require_tools() {
  local hint=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing ($hint)"
  done
}

# Bounded wait: retries the command until it succeeds or `seconds` pass.
poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Every xdotool call is bounded, so that a --sync that never comes ends the test.
xdo() {
  timeout 10 xdotool "$@"
}

# Clicks at a point given relative to a window's top-left corner.
click() {
  xdo mousemove --window "$1" "$2" "$3" click 1 || fail "click at $2,$3 failed"
}

# The work folder, with the program's private configuration and runtime folders.
make_work() {
  work=$(mktemp -d) || fail "mktemp failed"
  mkdir -p "$work/home" "$work/config" "$work/runtime" "$work/out"
  chmod 700 "$work/runtime"
}

# Gives the test its own home and XDG folders inside the work folder, exported, so that nothing
# it starts (a D-Bus session and what that starts on demand: the accessibility bus and its
# registry, a screen reader) reads or writes the caller's, and two test runs cannot meet: the
# accessibility bus's socket lands in $XDG_RUNTIME_DIR/at-spi, or without it in
# ~/.cache/at-spi, one path for every session of the same user.
private_session() {
  mkdir -p "$work/home" "$work/data" "$work/cache" "$work/tmp"
  export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
    XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp
}

bus_pid=""

bus_ready() {
  grep -qs '^unix:' "$work/bus.address"
}

a11y_bus_address() {
  timeout 5 dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >"$work/a11y.address" 2>"$work/step.log"
}

# Starts a private D-Bus session in the private session's folders (private_session first),
# exports its address, and waits until it has started the accessibility bus, whose socket must
# lie in the work folder. Fails, saying why, when either cannot start.
start_session_bus() {
  require_tools "Debian packages dbus, at-spi2-core" dbus-daemon dbus-send
  [[ $XDG_RUNTIME_DIR == "$work/runtime" ]] || fail "start_session_bus needs private_session first"
  dbus-daemon --session --nofork --address="unix:path=$work/bus" --print-address=3 \
    3>"$work/bus.address" >"$work/bus.log" 2>&1 &
  bus_pid=$!
  poll 10 bus_ready || { cat "$work/bus.log" >&2; fail "the session bus did not start"; }
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
  poll 15 a11y_bus_address ||
    fail "the accessibility bus did not start (at-spi-bus-launcher of at-spi2-core)"
  grep -qF "$work/" "$work/a11y.address" ||
    fail "the accessibility bus is outside the test's folders: $(cat "$work/a11y.address")"
}

# The session bus and what it started on demand: the accessibility bus launcher, which takes its
# own bus and registry down when it ends.
stop_session_bus() {
  local children
  [[ -n "$bus_pid" ]] || return 0
  children=$(pgrep -P "$bus_pid" 2>/dev/null)
  kill "$bus_pid" 2>/dev/null
  wait "$bus_pid" 2>/dev/null
  # shellcheck disable=SC2086
  [[ -n "$children" ]] && kill $children 2>/dev/null
  bus_pid=""
}

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"

# Usage: start_xvfb [WIDTHxHEIGHTxDEPTH] — a private display, 1024x768x24 unless given, which
# admits only holders of a fresh cookie. The server takes every cookie in its file whatever
# display it names; the client's file needs the real number, known once the server is up. Exports
# DISPLAY and XAUTHORITY.
start_xvfb() {
  local cookie
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  touch "$work/server.auth" "$work/client.auth"
  xauth -q -f "$work/server.auth" add :0 . "$cookie" || fail "xauth failed"
  xvfb_start "$work" "${1:-}" "$work/server.auth" || fail "Xvfb did not start"
  export XAUTHORITY="$work/client.auth"
  xauth -q add "$DISPLAY" . "$cookie" || fail "xauth failed"
}

# Usage: start_app [NAME=VALUE...] PROGRAM — starts it in the background with Qt's xcb platform,
# apart from the desktop session, with an empty home and configuration folder of its own, its
# output in $work/app.out and $work/app.err.
start_app() {
  (
    cd "$work" &&
      exec env -u WAYLAND_DISPLAY -u SESSION_MANAGER -u QT_IM_MODULE -u XMODIFIERS \
        QT_QPA_PLATFORM=xcb HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_RUNTIME_DIR="$work/runtime" \
        "$@" >"$work/app.out" 2>"$work/app.err"
  ) &
  app_pid=$!
}

# The program is our child: once it has exited it stays a zombie until `wait`, which kill -0
# cannot tell from a live process.
app_running() {
  local stat
  stat=$(cat "/proc/$app_pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

# Sets `main` to the visible main window; fails at once when the program has ended.
main_shown() {
  main=$(xdotool search --onlyvisible --limit 1 --name "$main_title" 2>/dev/null) ||
    { app_running || fail "the program ended before its window appeared"; false; }
}

# Sets `main` to the main window, waiting at most `seconds` for it to show, and `bar` to the
# height of its menu bar: the window is the 492 x 352 client area under the menu bar.
find_main() {
  local seconds=$1
  poll "$seconds" main_shown || fail "the main window did not appear within $seconds s"
  eval "$(xdo getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
  bar=$((HEIGHT - 352))
  ((WIDTH == 492 && bar > 0)) || fail "unexpected window size ${WIDTH}x${HEIGHT}"
}

# Sets `popup` to a window of the program other than the main one.
find_popup() {
  popup=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$main" | head -n 1)
  [[ -n "$popup" ]]
}

# Clicks the "Файл" menu title at `x`, `y` of the main window, waits until `finder` sets `popup`
# to the menu's window, and clicks the menu's first (Save) or last (Exit) item.
open_menu_item() {
  local which=$1 x=$2 y=$3 finder=$4 popup="" h w
  click "$main" "$x" "$y"
  poll 10 "$finder" || fail "the \"Файл\" menu did not open"
  eval "$(xdo getwindowgeometry --shell "$popup" | grep -E '^(WIDTH|HEIGHT)=')"
  w=$WIDTH
  h=$HEIGHT
  # The menu holds "Сохранить OpCode...", a separator and "Выход", so the first item covers its
  # top quarter and the last its bottom quarter.
  if [[ $which == first ]]; then
    click "$popup" $((w / 3)) $((h / 4))
  else
    click "$popup" $((w / 3)) $((h - h / 4))
  fi
}

menu_item() {
  open_menu_item "$1" 22 $((bar / 2)) find_popup
}

# Sets `found` to the visible window whose name matches the extended regular expression, waiting
# at most 15 s for it (polled here: xdotool's own --sync waits half a second between tries).
find_window() {
  local pattern=$1
  # shellcheck disable=SC2034  # `found` is the caller's
  search() { found=$(xdotool search --onlyvisible --limit 1 --name "$pattern" 2>/dev/null); }
  poll 15 search || fail "no visible window named /$pattern/ appeared"
}

window_gone() {
  ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1
}

# Usage: lock_group N — selects the keyboard layout's group N (0: the first), as a desktop's layout
# switch does, through Xlib's XkbLockGroup.
lock_group() {
  /usr/bin/python3 - "$1" <<'PY' || fail "selecting the layout group $1 failed"
import ctypes, sys
xlib = ctypes.CDLL("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("no display")
XKB_USE_CORE_KBD = 0x0100
if not xlib.XkbLockGroup(ctypes.c_void_p(display), XKB_USE_CORE_KBD, int(sys.argv[1])):
    sys.exit("XkbLockGroup failed")
xlib.XSync(ctypes.c_void_p(display), 0)
xlib.XCloseDisplay(ctypes.c_void_p(display))
PY
}

# Gives a newly shown window the keyboard focus, as a window manager would.
focus_window() {
  xdo windowfocus --sync "$1" || fail "could not give the focus to window $1"
}

# Waits at most `seconds` for the program to end after `what`, and fails unless it exited with 0.
wait_app_exit() {
  local seconds=$1 what=$2 code
  poll "$seconds" eval '! app_running' || fail "the program still runs $seconds s after $what"
  wait "$app_pid"
  code=$?
  app_pid=""
  ((code == 0)) || fail "the program ended with exit code $code"
}

# Fails when the program's stderr (FILE) holds a sanitizer report: one that did not end it.
no_sanitizer_report() {
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|Sanitizer:' "$1"; then
    fail "a sanitizer report is in the program's stderr"
  fi
}

# Ends the program from its menu: Exit, the exit code 0 and no sanitizer report.
exit_through_menu() {
  begin "Exit from the menu"
  menu_item last
  wait_app_exit 30 Exit
  no_sanitizer_report "$work/app.err"
}
