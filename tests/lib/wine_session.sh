# shellcheck shell=bash
# Shared by the shell tests and scripts that drive the Windows program under Wine on an X
# display, from outside with xdotool; sourced after tests/lib/x11_session.sh, whose failure
# report, clean-up, waits and display it uses.
#
# Wine runs with the environment of scripts/lib/wine.sh, in the prefix $WINEPREFIX (made by
# scripts/wine-prefix.sh), which does not manage its windows: each top-level window is one X
# window, frame and title bar included, and a popup menu is a window of its own. ZELVANE_WINE
# names the Wine loader (default the 64-bit one).

# shellcheck source=scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"
wine_env

# Usage: wine_start_app PROGRAM.exe — starts it in the background under Wine, bounded in time.
wine_start_app() {
  [[ -n "${WINEPREFIX:-}" && -f "$WINEPREFIX/system.reg" ]] ||
    fail "no Wine prefix in WINEPREFIX=${WINEPREFIX:-} (make it with scripts/wine-prefix.sh)"
  start_app timeout --kill-after=5 "${ZELVANE_WINE_TIMEOUT:-120}" "$wine" "$1"
}

# Sets `main` to the main window, waiting at most `seconds` for it, and `client_x`, `client_y`
# to the client area's place in it: the window is the 492 x 352 client area in a frame of equal
# width on the left, right and bottom, under the title and menu bars.
find_wine_main() {
  local seconds=$1 frame
  poll "$seconds" main_shown || fail "the main window did not appear within $seconds s"
  eval "$(xdo getwindowgeometry --shell "$main" | grep -E '^(WIDTH|HEIGHT)=')"
  frame=$(((WIDTH - 492) / 2))
  client_x=$frame
  client_y=$((HEIGHT - 352 - frame))
  ((frame >= 0 && client_y > 20)) || fail "unexpected window size ${WIDTH}x${HEIGHT}"
}

# Sets `popup` to a visible window of the program other than the main one.
find_wine_popup() {
  popup=$(xdotool search --onlyvisible --classname '^zelvane' 2>/dev/null | grep -vx "$main" |
    head -n 1)
  [[ -n "$popup" ]]
}

# Clicks the first (Save) or last (Exit) item of the "Файл" menu.
wine_menu_item() {
  open_menu_item "$1" $((client_x + 20)) $((client_y - 9)) find_wine_popup
}

# window_probe (tests/win32/window_probe.cpp) reads what the program shows; $probe names it.
probe=""

# Usage: wine_probe focus|text TITLE ARG... — waits until the program shows that state.
wine_probe() {
  [[ -n "$probe" ]] || fail "no window probe given"
  timeout --kill-after=5 60 "$wine" "$probe" "$@" >"$work/probe.err" 2>&1 ||
    fail "$(cat "$work/probe.err")"
}

# The keyboard layout last set by use_layout.
wine_layout=""

# Usage: use_layout us|ru — switches the display's keyboard layout and waits until the server
# reports it. Wine reads the new key map in the order of the server's events, so the keys typed
# after this are read with it.
use_layout() {
  [[ $wine_layout == "$1" ]] && return
  layout_is() { setxkbmap -query 2>/dev/null | grep -qE "^layout: +$1\$"; }
  setxkbmap -layout "$1" || fail "setxkbmap -layout $1 failed"
  poll 10 layout_is "$1" || fail "the X server does not report the layout $1"
  wine_layout=$1
}

# Usage: wine_type TEXT [TITLE] — types TEXT into the focused control of the window TITLE (the
# main window unless given), which holds nothing or only selected text, and waits until it shows
# exactly TEXT. Wine takes only the letters of the layout it has read (xdotool would rebind a
# spare key for the others, which Wine reads too late), so each run of Cyrillic letters is typed
# in the Russian layout and the rest in the US one. Wine turns a key into its letter only when the
# program reads it, with the key map of that moment, so before the layout changes again the
# program must show the run typed: no letter depends on how fast the keys came.
wine_type() {
  local text=$1 title=${2:-Zelvane by Ruspo} typed="" run="" layout="" want c i
  for ((i = 0; i <= ${#text}; i++)); do
    c=${text:i:1}
    want=$layout
    if ((i < ${#text})) && [[ $c != " " ]]; then
      if [[ $c == [А-яЁё] ]]; then want=ru; else want=us; fi
    fi
    if [[ -n "$run" && ($want != "$layout" || $i -eq ${#text}) ]]; then
      use_layout "$layout"
      xdo type --delay 20 "$run" || fail "typing \"$run\" failed"
      typed+=$run
      wine_probe text "$title" "$typed"
      run=""
    fi
    layout=${want:-us}
    run+=$c
  done
  [[ -n "$text" ]] || wine_probe text "$title" ""
}

# Clicks a field of the main window (relative to the notebook's page at page_x, page_y), waits
# until it holds the focus, clears it and types into it.
wine_type_into() {
  local x=$1 y=$2 text=$3
  click "$main" "$((page_x + x))" "$((page_y + y))"
  wine_probe focus "Zelvane by Ruspo" "$((page_x + x))" "$((page_y + y))"
  xdo key ctrl+a BackSpace || fail "clearing the field at $x,$y failed"
  wine_type "$text"
}

# Types the worked example on the page "Seem": function name, Seem, Rec, Offset, Bit and Value.
wine_type_example() {
  wine_type_into 128 50 "Загрузка JAVA приложений"
  wine_type_into 88 82 0032
  wine_type_into 88 114 0001
  wine_type_into 88 146 43
  wine_type_into 88 178 0
  wine_type_into 208 218 1
}
