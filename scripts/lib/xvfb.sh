# shellcheck shell=bash
# A private Xvfb display, for the scripts and the shell tests that need one; sourced.

xvfb_pid=""

# Usage: xvfb_start DIR [WIDTHxHEIGHTxDEPTH] [AUTH_FILE] — starts Xvfb on a free display number
# of its own choosing (1024x768x24 unless given), listening on no TCP port, and waits at most 15 s
# until it accepts connections; exports DISPLAY and sets xvfb_pid. DIR receives its display number
# (DIR/display) and output (DIR/xvfb.log). With AUTH_FILE it admits only holders of a cookie in
# that file. The server keeps its state when its last client leaves (-noreset): a keyboard layout
# set by one tool must outlive it. Returns non-zero, with the server's output on stderr, when it
# did not start.
xvfb_start() {
  local dir=$1 screen=${2:-1024x768x24} auth=() deadline=$((SECONDS + 15))
  [[ -n "${3:-}" ]] && auth=(-auth "$3")
  rm -f "$dir/display"
  Xvfb -displayfd 3 "${auth[@]}" -nolisten tcp -noreset -screen 0 "$screen" 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  until grep -qs '^[0-9][0-9]*$' "$dir/display"; do
    if ((SECONDS >= deadline)) || ! kill -0 "$xvfb_pid" 2>/dev/null; then
      cat "$dir/xvfb.log" >&2
      echo "Xvfb did not start" >&2
      return 1
    fi
    sleep 0.05
  done
  DISPLAY=":$(head -n 1 "$dir/display")"
  export DISPLAY
}

# Ends the display started by xvfb_start, if any.
xvfb_stop() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
  return 0
}
