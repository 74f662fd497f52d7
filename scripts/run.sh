#!/usr/bin/env bash
# Builds the program (the preset run, in build/run) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh
scripts/install-deps.sh run

preset_build run

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
  echo "Zelvane is built (build/run/app/zelvane) but cannot start: there is no graphical" >&2
  echo "display (DISPLAY is not set). Run this command from a desktop session." >&2
  exit 1
fi
exec build/run/app/zelvane
