#!/usr/bin/env bash
# Runs a Windows program under Wine, bounded in time: the cross builds' emulator.
# Usage: wine-run.sh PROGRAM.exe [ARG...]
#
# Environment: WINEPREFIX, the Wine prefix (default build/windows-prefix of this source tree,
# made by scripts/wine-prefix.sh; never ~/.wine); ZELVANE_WINE_TIMEOUT, seconds before the
# program is killed (default 120). WINEDEBUG defaults to -all, which keeps Wine's own notes out
# of the program's output. ZELVANE_WINE, the Wine loader (default Wine's 64-bit one,
# /usr/lib/wine/wine64; the 32-bit stage names build/emu32/bin/wine, see scripts/emu32-setup.sh).
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
prefix=${WINEPREFIX:-$source_dir/build/windows-prefix}
if [[ ! -f "$prefix/system.reg" ]]; then
  echo "wine-run.sh: no Wine prefix in $prefix; make it with scripts/wine-prefix.sh $prefix" >&2
  exit 2
fi
seconds=${ZELVANE_WINE_TIMEOUT:-120}

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec timeout --kill-after=5 "$seconds" "${ZELVANE_WINE:-/usr/lib/wine/wine64}" "$@"
