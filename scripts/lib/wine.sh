# shellcheck shell=bash
# Wine for the Windows programs' tests, benchmarks and pictures: its environment and its server;
# sourced by the scripts and by tests/lib.
#
# Wine always runs in a prefix of the build folder (never ~/.wine): build/windows-prefix unless
# another is named.

wine_source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Usage: wine_emu32 — the emulated i386 Wine of scripts/emu32-setup.sh (build/emu32) for what
# follows, in place of Debian's 64-bit one.
wine_emu32() {
  export ZELVANE_WINE=$wine_source_dir/build/emu32/bin/wine
  export ZELVANE_WINESERVER=$wine_source_dir/build/emu32/bin/wineserver
}

# Usage: wine_env [PREFIX] — exports the environment every Wine run gets: WINEPREFIX (PREFIX made
# absolute; without it the one already set, else build/windows-prefix); WINEDEBUG=-all, which
# keeps Wine's own notes out of the programs' output, and WINEDLLOVERRIDES without Wine's .NET
# and HTML engines, whose installers would wait for a click (both unless already set); and
# ZELVANE_WINE, ZELVANE_WINESERVER, the loader and server (Debian's 64-bit ones unless already
# set, by wine_emu32 say), which the tools the tests start read too. Sets `wine` and
# `wineserver` to them.
wine_env() {
  if [[ -n "${1:-}" ]]; then
    mkdir -p "$(dirname "$1")"
    WINEPREFIX=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  fi
  export WINEPREFIX=${WINEPREFIX:-$wine_source_dir/build/windows-prefix}
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  export ZELVANE_WINE=${ZELVANE_WINE:-/usr/lib/wine/wine64}
  export ZELVANE_WINESERVER=${ZELVANE_WINESERVER:-/usr/lib/wine/wineserver}
  wine=$ZELVANE_WINE
  wineserver=$ZELVANE_WINESERVER
}

wine_server_started=0

# Usage: wine_server_start [SECONDS] — starts the Wine server of the prefix (wine_env first),
# persistent, and Wine's services (wineboot), bounded by SECONDS (default 60; an emulated Wine
# needs longer). A server left running in the prefix (by a run that was killed, say) is ended
# first. Their output goes to /dev/null: services first started inside a ctest test would keep
# ctest's output pipe open, and ctest would never return. The caller calls wine_server_stop on
# every exit path.
wine_server_start() {
  local seconds=${1:-60}
  "$wineserver" -k 2>/dev/null
  timeout 30 "$wineserver" -w 2>/dev/null
  timeout 60 "$wineserver" -p >/dev/null 2>&1 </dev/null || return 1
  wine_server_started=1
  timeout --kill-after=5 "$seconds" "$wine" wineboot >/dev/null 2>&1 </dev/null
}

# Ends the server started by wine_server_start and waits until it has written the registry.
wine_server_stop() {
  if ((wine_server_started)); then
    "$wineserver" -k 2>/dev/null
    timeout 30 "$wineserver" -w 2>/dev/null
    wine_server_started=0
  fi
  return 0
}
