# shellcheck shell=bash
# The display and the Wine server of a Windows test stage; sourced by the stage scripts, which
# set `wine` and `wineserver` (the loader and server to use) and export WINEPREFIX first, and
# call stop_wine_stage on every exit path.
# shellcheck disable=SC2154 # wine and wineserver are the caller's

xvfb_pid=""
server_started=0

# Window tests need an X server for Wine's display driver; the console tests need none. The
# server keeps its state when its last client leaves (-noreset): the session test's keyboard
# layout must outlive the tool that set it.
start_xvfb() {
  local display_file
  display_file=$(mktemp) || return 1
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 150); do
    grep -qs '^[0-9][0-9]*$' "$display_file" && break
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$display_file")"
  rm -f "$display_file"
  [[ "$DISPLAY" != ":" ]] && export DISPLAY
}

# The server and Wine's services start here, their output on /dev/null: services first started
# inside a ctest test keep ctest's output pipe open, and ctest never returns. SECONDS bounds
# wineboot (an emulated Wine needs longer).
start_wine() {
  local seconds=${1:-60}
  # A server left running in this prefix (by a run that was killed, say) is ended first.
  "$wineserver" -k 2>/dev/null
  timeout 30 "$wineserver" -w 2>/dev/null
  "$wineserver" -p >/dev/null 2>&1 </dev/null || return 1
  server_started=1
  timeout --kill-after=5 "$seconds" "$wine" wineboot >/dev/null 2>&1 </dev/null
}

stop_wine_stage() {
  if ((server_started)); then
    "$wineserver" -k 2>/dev/null
    timeout 30 "$wineserver" -w 2>/dev/null
    server_started=0
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
  fi
}
