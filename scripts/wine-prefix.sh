#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in, or reuses it when it is already complete.
# Usage: scripts/wine-prefix.sh DIR
#
# A fresh prefix (wineboot -i) with the settings unattended tests need: Wine does not manage the
# windows itself (otherwise every closed top-level window stalls about 2 s without a window
# manager) and a crash shows no dialog waiting for a click. Debian's Wine does not load its own
# fonts from /usr/share/wine/fonts, so they are linked into the prefix's font folder. The Wine
# server is stopped at the end, which writes the registry to disk. The prefix counts as complete
# when its stamp names this Wine version and these settings; otherwise it is made again.
# Environment: ZELVANE_WINE and ZELVANE_WINESERVER, the Wine loader and server (default Wine's
# 64-bit ones; the 32-bit stage names those of scripts/emu32-setup.sh).
set -euo pipefail
# shellcheck source=scripts/lib/wine.sh
source "$(dirname "$0")/lib/wine.sh"

wine_env "${1:?usage: $0 DIR}"
dir=$WINEPREFIX
fonts=/usr/share/wine/fonts
for tool in "$wine" "$wineserver"; do
  [[ -x "$tool" ]] || { echo "$tool is missing (Debian package wine64)" >&2; exit 1; }
done
[[ -d "$fonts" ]] || { echo "$fonts is missing (Debian package fonts-wine)" >&2; exit 1; }

settings="managed=N crashdialog=0 fonts=linked"
stamp="$dir/.zelvane-prefix"
expected="$("$wine" --version) $settings"
if [[ -f "$stamp" && "$(cat "$stamp")" == "$expected" ]]; then
  exit 0
fi

# Wine's own windows need no display here, and a stale server must not hold the old prefix.
unset DISPLAY WAYLAND_DISPLAY
wine_quiet() {
  timeout --kill-after=5 120 "$wine" "$@" >/dev/null 2>&1
}

echo "Making the Wine prefix $dir"
"$wineserver" -k 2>/dev/null || true
rm -rf "$dir"
wine_quiet wineboot -i || { echo "wineboot -i failed in $dir" >&2; exit 1; }
wine_quiet reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f ||
  { echo "setting X11 Driver\\Managed failed" >&2; exit 1; }
wine_quiet reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f ||
  { echo "setting WineDbg\\ShowCrashDialog failed" >&2; exit 1; }
timeout 60 "$wineserver" -w

font_dir="$dir/drive_c/windows/Fonts"
mkdir -p "$font_dir"
ln -sf "$fonts"/* "$font_dir/"

grep -q '"Managed"="N"' "$dir/user.reg" || { echo "Managed=N missing from user.reg" >&2; exit 1; }
grep -q '"ShowCrashDialog"=dword:00000000' "$dir/user.reg" ||
  { echo "ShowCrashDialog=0 missing from user.reg" >&2; exit 1; }
echo "$expected" >"$stamp"
