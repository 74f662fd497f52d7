#!/usr/bin/env bash
# Runs a Windows program under Wine, bounded in time: the cross builds' emulator.
# Usage: wine-run.sh PROGRAM.exe [ARG...]
#
# Environment: as scripts/lib/wine.sh sets it: WINEPREFIX, the Wine prefix (default
# build/windows-prefix of this source tree, made by scripts/wine-prefix.sh); ZELVANE_WINE, the
# Wine loader (default Wine's 64-bit one; the 32-bit stage names build/emu32/bin/wine, see
# scripts/emu32-setup.sh). ZELVANE_WINE_TIMEOUT, seconds before the program is killed (default
# 120).
set -uo pipefail

# shellcheck source=scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wine.sh"
wine_env
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "wine-run.sh: no Wine prefix in $WINEPREFIX; make it with scripts/wine-prefix.sh $WINEPREFIX" >&2
  exit 2
fi
exec timeout --kill-after=5 "${ZELVANE_WINE_TIMEOUT:-120}" "$wine" "$@"
