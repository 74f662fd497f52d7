# shellcheck shell=bash
# Shared by the shell tests and scripts that drive the Windows program under Wine on an X
# display, from outside with xdotool; sourced after tests/lib/x11_session.sh, whose failure
# report, clean-up, waits and display it uses.
#
# Wine runs in the prefix $WINEPREFIX (made by scripts/wine-prefix.sh; never ~/.wine), which
# does not manage its windows: each top-level window is one X window, frame and title bar
# included, and a popup menu is a window of its own. ZELVANE_WINE names the Wine loader (default
# the 64-bit one).

wine=${ZELVANE_WINE:-/usr/lib/wine/wine64}

# Usage: wine_start_app PROGRAM.exe — starts it in the background under Wine, bounded in time.
wine_start_app() {
  [[ -n "${WINEPREFIX:-}" && -f "$WINEPREFIX/system.reg" ]] ||
    fail "no Wine prefix in WINEPREFIX=${WINEPREFIX:-} (make it with scripts/wine-prefix.sh)"
  export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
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

# The keyboard layout last set by wine_type.
wine_layout=""

use_layout() {
  [[ $wine_layout == "$1" ]] && return
  setxkbmap "$1" || fail "setxkbmap $1 failed"
  wine_layout=$1
  # Wine reads the new key map when the server announces it; keys pressed before are lost.
  sleep 1
}

# Usage: wine_type TEXT — types TEXT into the focused window. Wine takes only the characters of
# the layout it has read, and xdotool's spare keys for the others reach it as unknown keys, so
# each run of Cyrillic letters is typed in the Russian layout and the rest in the US one.
wine_type() {
  local text=$1 run="" layout="" c want i
  for ((i = 0; i <= ${#text}; i++)); do
    c=${text:i:1}
    want=$layout
    if ((i < ${#text})) && [[ $c != " " ]]; then
      if [[ $c == [А-яЁё] ]]; then want=ru; else want=us; fi
    fi
    if [[ -n "$run" && ($want != "$layout" || $i -eq ${#text}) ]]; then
      use_layout "$layout"
      xdo type --delay 20 "$run" || fail "typing \"$run\" failed"
      run=""
    fi
    layout=${want:-us}
    run+=$c
  done
}

# Clicks a field of the main window (relative to the notebook's page at page_x, page_y), clears
# it and types into it. The fields are no X windows of their own, so the focus cannot be watched
# from outside: a short pause lets Wine move it before the keys come.
wine_type_into() {
  local x=$1 y=$2 text=$3
  click "$main" "$((page_x + x))" "$((page_y + y))"
  sleep 0.3
  xdo key ctrl+a BackSpace || fail "clearing the field at $x,$y failed"
  [[ -z "$text" ]] || wine_type "$text"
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
