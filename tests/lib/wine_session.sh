# shellcheck shell=bash
# Shared by the shell tests and scripts that drive the Windows program under Wine on an X
# display, from outside with xdotool; sourced after tests/lib/x11_session.sh, whose failure
# report, clean-up, waits and display it uses.
#
# Wine runs in the prefix $WINEPREFIX (made by scripts/wine-prefix.sh; never ~/.wine), which
# does not manage its windows: each top-level window is one X window, frame and title bar
# included, and a popup menu is a window of its own.

wine=/usr/lib/wine/wine64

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

# Opens the "Файл" menu by clicking it and clicks its first (Save) or last (Exit) item.
wine_menu_item() {
  local which=$1 popup="" h w
  click "$main" $((client_x + 20)) $((client_y - 9))
  poll 10 find_wine_popup || fail "the \"Файл\" menu did not open"
  eval "$(xdo getwindowgeometry --shell "$popup" | grep -E '^(WIDTH|HEIGHT)=')"
  w=$WIDTH
  h=$HEIGHT
  # The menu holds "Сохранить OpCode...", a separator and "Выход": the first item covers its
  # top quarter and the last its bottom quarter.
  if [[ $which == first ]]; then
    click "$popup" $((w / 3)) $((h / 4))
  else
    click "$popup" $((w / 3)) $((h - h / 4))
  fi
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
